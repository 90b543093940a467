// Brick groups from their theme line: the curve kind, the period, the flags, the points (or the
// index of a spline line) and the ordinals of the bricks that join.
#include <algorithm>

#include "core/intersect.h"
#include "core/log.h"
#include "level/level.h"
#include "objects/brick.h"
#include "objects/group.h"

namespace
{

// The points of spline line `index`; false when the index or a point is not valid.
bool ReadSpline(const std::vector<orv::string>& splines, int index, std::vector<vec3>& points)
{
    if (index < 0 || static_cast<size_t>(index) >= splines.size())
    {
        orv::LogWarn("cLevel", "AddGroup: parameter <points> invalid\n");
        return false;
    }
    for (const orv::string& point : orv::SplitString(splines[static_cast<size_t>(index)], " "))
    {
        const std::vector<orv::string> xyz = orv::SplitString(point, ",");
        if (xyz.size() != 3)
        {
            orv::LogWarn("cLevel", "AddGroup: parameter <points> invalid - spline is not correct\n");
            return false;
        }
        points.emplace_back(orv::ToFloat(xyz[0]), orv::ToFloat(xyz[1]), orv::ToFloat(xyz[2]));
    }
    return true;
}

} // namespace

int cLevel::AddGroup(const orv::string& line, const std::vector<orv::string>& splines)
{
    const std::vector<orv::string> tokens = orv::SplitString(line, " ");
    if (tokens.size() < 5)
    {
        orv::LogWarn("cLevel", "AddGroup: param invalid\n");
        return 0;
    }
    const int anim = orv::StrToInt(tokens[0]);
    if (anim < cGroup::e_None || anim > cGroup::e_Spline)
    {
        orv::LogWarn("cLevel", "AddGroup: param <anim> invalid\n");
        return 0;
    }
    // A moving group needs a period above 0: with none its motion would never advance.
    const float time = orv::ToFloat(tokens[1]);
    if (time < 0.0f || (anim != cGroup::e_None && !(time > 0.0f)))
    {
        orv::LogWarn("cLevel", "AddGroup: param <time> invalid\n");
        return 0;
    }
    const int reserved = orv::StrToInt(tokens[2]);

    std::vector<vec3> points;
    switch (anim)
    {
    case cGroup::e_Line:
        points.push_back(ParseVec3(tokens[3]));
        points.push_back(ParseVec3(tokens[4]));
        break;
    case cGroup::e_Rotation:
        points.push_back(ParseVec3(tokens[3]));
        break;
    case cGroup::e_Spline:
        if (!ReadSpline(splines, orv::StrToInt(tokens[3]), points)) return 0;
        break;
    default:
        break;
    }

    const size_t first = anim == cGroup::e_Line ? 5 : 4;
    std::vector<int> indices;
    for (size_t i = first; i < tokens.size(); ++i)
    {
        const int index = orv::StrToInt(tokens[i]);
        if (index >= 0) indices.push_back(index);
    }
    if (indices.empty())
    {
        orv::LogWarn("cLevel", "AddGroup: parameter <indices> invalid\n");
        return 0;
    }
    std::stable_sort(indices.begin(), indices.end());

    cGroup* group = new cGroup(this);
    group->Init(anim, points, time, reserved);
    const int groupId = static_cast<int>(group->GetId());

    // Bricks are counted in the order their lines were added; each listed ordinal attaches once.
    int ordinal = 0;
    cObject* none = GetNullObject();
    for (cObject* o = FindFirst(cObject::e_Brick); o != none && !indices.empty(); o = FindNext(), ++ordinal)
    {
        const auto at = std::find(indices.begin(), indices.end(), ordinal);
        if (at == indices.end()) continue;
        static_cast<cBrick*>(o)->AttachToGroup(groupId);
        indices.erase(at);
    }
    if (!indices.empty())
        orv::LogWarn("cLevel",
                     "AddGroup: parameter <indices> invalid - not all indices used, but group created\n");
    return groupId;
}
