/*
 * Keeps the braced link field in one place for the bricks that carry it: what WriteBrickLink
 * appends to a line of nine fields, ReadBrickLink takes back.
 */
#include "objects/brick_link.h"

#include <cstdio>
#include <vector>

bool ReadBrickLink(const orv::string& line, int& link)
{
    const std::vector<orv::string> fields = orv::SplitString(line, ",");
    if (fields.size() != 10) return false;
    const orv::string& field = fields[9];
    // There must be something between the braces: "{}" fails, "{7}" gives 7.
    if (field.size() <= 2 || field.front() != '{' || field.back() != '}') return false;
    link = orv::StrToInt(field.substr(1, field.size() - 2));
    return true;
}

orv::string WriteBrickLink(const orv::string& brickLine, int link)
{
    if (brickLine.empty()) return brickLine;
    char field[24];
    std::snprintf(field, sizeof(field), ",{%i}", link);
    return brickLine + field;
}
