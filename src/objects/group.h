#pragma once
// A group of bricks moving together: along a line, along a spline through several points, or turning
// about an axis parallel to z. The group is an invisible object without bounds; every update it works
// out the motion of that step, and each attached brick applies it to its own placement (Transform).
#include <vector>

#include "core/curve.h"
#include "core/mat4.h"
#include "objects/object.h"

class cGroup : public cObject
{
public:
    enum eKind
    {
        e_None = 0,
        e_Line = 1,
        e_Rotation = 2,
        e_Spline = 3,
    };

    explicit cGroup(cLevel* level);

    unsigned GetType() const override { return e_Group; }
    void Update(float dt) override;

    // kind 0..3; points by kind (line 2, rotation 1, spline 3 or more); period in seconds of one pass or
    // one full turn; mode: for lines and splines 0 back and forth, 1 start over, 2 stop at the end, for
    // the rotation 0 turns negative and any other value positive. Wrong point counts warn and leave the
    // group still; a moving kind with a period of 0 or less is refused without a word (the theme reader
    // warns about it) and stays still too. The bricks attach either way.
    virtual void Init(int kind, const std::vector<vec3>& points, float period, int mode);
    // m followed by the motion of the latest update.
    virtual mat4 Transform(const mat4& m) const;

    int GetKind() const { return m_Kind; }
    float GetPeriod() const { return m_Period; }
    float GetTime() const { return m_Time; }
    float GetDirection() const { return m_Direction; }
    const mat4& GetStep() const { return m_Step; }

private:
    int m_Kind = e_None;
    curve_CatmullRomSpline<vec3> m_Path;
    int m_Mode = 0;
    float m_Period = 0.0f;
    mat4 m_First;
    mat4 m_Step;
    float m_Time = 0.0f;
    float m_Direction = 1.0f;
    vec3 m_LastPosition;
};
