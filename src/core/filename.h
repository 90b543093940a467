#pragma once
// A file name with its path variable expanded, normalised (backslashes, lower case) and split into
// drive, archive, folder, name and extension. The lower-case path is the name and comparison key;
// the file layer maps it back to the real file on disk (core/native_path.h).
#include "core/string.h"

namespace orv
{

class filename
{
public:
    filename() = default;
    filename(const string& s) { assign(s); }
    filename(const char* s) { assign(s ? string(s) : string()); }

    filename& assign(const string& s);
    filename& operator=(const string& s) { return assign(s); }
    filename& operator=(const char* s) { return assign(s ? string(s) : string()); }

    // The full path joined with a component, parsed again (the component may hold folders, an
    // extension or an archive). A component that begins with "." is appended without a separator.
    filename combine(const string& component) const;
    filename operator+(const char* component) const { return combine(component ? component : ""); }

    const string& path() const { return m_Full; }
    const char* c_str() const { return m_Full.c_str(); }
    bool empty() const { return m_Full.empty(); }
    // The folder as a full path, ending with a backslash unless empty.
    string dir() const;
    // Name and extension.
    string file() const;
    const string& name() const { return m_Name; }
    const string& ext() const { return m_Ext; }
    void replace_ext(const string& ext);

    // The parts themselves.
    const string& drive() const { return m_Drive; }
    const string& archive() const { return m_Archive; }
    const string& folder() const { return m_Dir; }
    // The path began at the file-system root ("/home/..."), which the parts do not show.
    bool rooted() const { return m_bRoot; }
    // The archive file: drive, root and archive part; empty when there is no archive.
    string archive_path() const;
    // The path inside the archive: folder, name and extension, with backslashes.
    string entry_path() const;

    // Rebuilds the full path from the parts.
    void compose();

    bool operator==(const filename& o) const { return m_Full == o.m_Full; }
    bool operator!=(const filename& o) const { return m_Full != o.m_Full; }

private:
    void parse(const string& s);

    string m_Full;
    string m_Drive;
    string m_Archive;
    string m_Dir;
    string m_Name;
    string m_Ext;
    bool m_bRoot = false;
};

} // namespace orv
