/*
 * Names are cut at "_" and the first part is taken as the base name, with the effect mark and
 * index read from what follows. AppendBaseName repeats the cutting by hand to spare the temporary
 * strings, so both must agree on empty parts and on the limit of four.
 */
#include "objects/name_info.h"

#include <algorithm>
#include <vector>

#include "core/log.h"

namespace
{

int ReadIndex(const orv::string& name, const orv::string& part)
{
    const int index = orv::StrToInt(part);
    if (index < 0) return 0;
    if (index > c_nNameIndexMax)
    {
        orv::LogWarn("cNameInfo", "ParseNameInfo: index %i of %s held to %i\n", index, name, c_nNameIndexMax);
        return c_nNameIndexMax;
    }
    return index;
}

} // namespace

void ParseNameInfo(const orv::string& name, cNameInfo& info)
{
    if (name.empty()) return;
    const std::vector<orv::string> parts = orv::SplitString(name, "_");
    if (parts.empty() || parts.size() > 4) return;
    info.name = parts[0];
    if (parts.size() < 2) return;
    orv::string second = parts[1];
    orv::ToLower(second);
    // "brick_E_3" gives the effect with index 3; "brick_e" leaves the index as it was.
    if (second == "e")
    {
        info.effect = true;
        if (parts.size() >= 3) info.index = ReadIndex(name, parts[2]);
    }
    else
        info.index = ReadIndex(name, parts[1]);
}

cNameInfo GetNameInfo(const orv::string& name)
{
    cNameInfo info;
    ParseNameInfo(name, info);
    return info;
}

void AppendBaseName(const orv::string& name, orv::string& out)
{
    // The parts as SplitString gives them: runs between separators, empty runs left out.
    size_t parts = 0, first = 0, firstEnd = 0;
    for (size_t i = 0; i < name.size();)
    {
        if (name[i] == '_')
        {
            ++i;
            continue;
        }
        const size_t end = std::min(name.find('_', i), name.size());
        // All parts are counted before anything is appended, since a fifth one voids the name.
        // "_brick__1" gives two parts, the first from 1 up to 6.
        if (parts++ == 0)
        {
            first = i;
            firstEnd = end;
        }
        i = end;
    }
    if (parts == 0 || parts > 4) return;
    out.append(name, first, firstEnd - first);
}
