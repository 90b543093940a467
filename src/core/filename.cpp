/*
 * Turns path text into one normalised spelling, kept both whole and in parts. parse() expands a
 * variable, then cuts off drive, root, name, extension and archive in that order; what remains is
 * the folder. compose() writes the whole path back through AppendParts, which the partial getters
 * reuse with some parts blank. Comparison and empty() look only at the composed text, so a changed
 * part needs compose() afterwards.
 */
#include "core/filename.h"

#include "core/paths.h"

namespace orv
{

namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Looks only at the first brace and leaves an unknown name as it is. It runs before lower-casing,
// so names match by exact case and the inserted value is normalised with the rest.
void ExpandVariable(string& s)
{
    const size_t brace = s.find('{');
    if (brace == string::npos) return;
    for (int var = 0; var < e_PathVarCount; ++var)
    {
        // Only a name right after the brace counts: "{x} {AppPath}" is not a variable.
        const string name = GetPathVarName(var);
        if (s.compare(brace + 1, name.size(), name) == 0)
        {
            s.replace(brace, name.size() + 1, GetPathVar(var));
            return;
        }
    }
}

// The last ".zip" that ends a folder of the path (followed by a separator or the end), or npos.
size_t FindArchiveEnd(const string& dir)
{
    size_t pos = dir.rfind(".zip");
    while (pos != string::npos)
    {
        const size_t end = pos + 4;
        if (end == dir.size() || dir[end] == '\\') return end;
        // At 0, pos - 1 would wrap to npos and the search would restart from the end forever.
        if (pos == 0) break;
        pos = dir.rfind(".zip", pos - 1);
    }
    return string::npos;
}

void AppendParts(string& out, const string& drive, bool root, const string& archive, const string& dir,
                 const string& name, const string& ext)
{
    if (!drive.empty())
    {
        out += drive;
        out += ":\\";
    }
    if (root) out += '\\';
    if (!archive.empty())
    {
        out += archive;
        out += '\\';
    }
    if (!dir.empty())
    {
        out += dir;
        out += '\\';
    }
    out += name;
    if (!ext.empty())
    {
        out += '.';
        out += ext;
    }
}

} // namespace

filename& filename::assign(const string& s)
{
    parse(s);
    compose();
    return *this;
}

void filename::parse(const string& s)
{
    string work = s;
    ExpandVariable(work);

    // This prefix must go before the drive test, which expects the colon at index 1.
    if (work.size() > 3 && work.compare(0, 4, "\\\\?\\") == 0) work.erase(0, 4);

    m_Drive.clear();
    if (work.size() > 1 && work[1] == ':')
    {
        m_Drive.assign(1, work[0]);
        work.erase(0, 2);
    }

    for (char& c : work)
        c = c == '/' ? '\\' : LowerAscii(c);

    // A leading separator is the POSIX root; it is kept as a flag so absolute paths stay absolute.
    // After a drive it is only the separator the composition writes anyway.
    size_t lead = 0;
    while (lead < work.size() && work[lead] == '\\')
        ++lead;
    m_bRoot = lead > 0 && m_Drive.empty();
    // Without a drive the whole run becomes the flag, so "//home/x" and "/home/x" both compose to
    // "\home\x".
    work.erase(0, m_Drive.empty() ? lead : (lead > 0 ? 1 : 0));

    const size_t slash = work.rfind('\\');
    if (slash == string::npos)
    {
        m_Name = work;
        work.clear();
    }
    else
    {
        m_Name = work.substr(slash + 1);
        work.erase(slash);
    }

    const size_t dot = m_Name.rfind('.');
    if (dot == string::npos)
        m_Ext.clear();
    else
    {
        m_Ext = m_Name.substr(dot + 1);
        m_Name.erase(dot);
    }

    const size_t archiveEnd = FindArchiveEnd(work);
    if (archiveEnd == string::npos)
        m_Archive.clear();
    else
    {
        // For "data\pack.zip\maps" the end is 13: the archive is "data\pack.zip", its separator is
        // skipped and "maps" stays as the folder.
        m_Archive = work.substr(0, archiveEnd);
        work.erase(0, archiveEnd < work.size() ? archiveEnd + 1 : archiveEnd);
    }
    m_Dir = work;
}

void filename::compose()
{
    m_Full.clear();
    AppendParts(m_Full, m_Drive, m_bRoot, m_Archive, m_Dir, m_Name, m_Ext);
}

filename filename::combine(const string& component) const
{
    // Returning here also keeps back() below from being called on an empty string.
    if (m_Full.empty()) return filename(component);
    string joined = m_Full;
    if (!(component.size() > 0 && component[0] == '.') && joined.back() != '\\') joined += '\\';
    joined += component;
    return filename(joined);
}

string filename::dir() const
{
    string out;
    AppendParts(out, m_Drive, m_bRoot, m_Archive, m_Dir, string(), string());
    return out;
}

string filename::file() const
{
    string out;
    AppendParts(out, string(), false, string(), string(), m_Name, m_Ext);
    return out;
}

void filename::replace_ext(const string& ext)
{
    // This bypasses parse(), so pass lower case without the dot: ".txt" would compose as
    // "name..txt". An empty text drops the dot too.
    m_Ext = ext;
    compose();
}

string filename::archive_path() const
{
    // Without this, pop_back() would have nothing to remove on a relative path.
    if (m_Archive.empty()) return string();
    string out;
    AppendParts(out, m_Drive, m_bRoot, m_Archive, string(), string(), string());
    out.pop_back(); // the separator after the archive
    return out;
}

string filename::entry_path() const
{
    string out;
    AppendParts(out, string(), false, string(), m_Dir, m_Name, m_Ext);
    return out;
}

} // namespace orv
