/*
 * Holds what sphere and box bounds share: joining an owner, frame lookup, cloning, and the texts
 * shown in dumps. Constructing a bound with an owner gives that owner the pointer, so Clone places
 * its copy merely by constructing it, then replaces the initial single frame with the source's
 * list. The text helpers choose by GetType.
 */
#include "graphics/bound.h"

#include "core/format.h"
#include "graphics/body.h"

cBound::cBound(cBody* owner, const orv::string& name) : m_strName(name), m_Frames(1, mat4())
{
    if (owner) owner->m_Bounds.emplace_back(this);
}

const mat4& cBound::GetFrame(unsigned index) const
{
    // With 3 frames, index 3 gives frame 0, as does -1 converted to unsigned. Frame 0 must
    // therefore exist.
    return index < m_Frames.size() ? m_Frames[index] : m_Frames[0];
}

cBound* cSphere::Clone(cBody* owner) const
{
    cSphere* bound = new cSphere(owner, m_strName, m_Radius);
    bound->m_Frames = m_Frames;
    return bound;
}

cBound* cBox::Clone(cBody* owner) const
{
    cBox* bound = new cBox(owner, m_strName, m_Sizes);
    bound->m_Frames = m_Frames;
    return bound;
}

const char* GetBoundTypeName(int type)
{
    switch (type)
    {
    case cBound::e_btSphere:
        return "sphere";
    case cBound::e_btBox:
        return "box";
    case cBound::e_btSegment:
        return "segment";
    default:
        return "";
    }
}

orv::string GetBoundSizeText(const cBound& bound)
{
    orv::string text;
    switch (bound.GetType())
    {
    case cBound::e_btSphere:
    {
        const orv::cFormatArg r(static_cast<const cSphere&>(bound).m_Radius);
        orv::FormatString(text, "%.2f", &r);
        break;
    }
    case cBound::e_btBox:
    {
        const vec3& s = static_cast<const cBox&>(bound).m_Sizes;
        const orv::cFormatArg x(s.x), y(s.y), z(s.z);
        orv::FormatString(text, "(%.2f, %.2f, %.2f)", &x, &y, &z);
        break;
    }
    default:
        break;
    }
    return text;
}
