#pragma once
// The playfield's wall: a static object along an open polyline of points that blocks balls and other
// moving objects. It collides through one box per segment, built from the points, on the side away
// from the play area; it draws nothing but those boxes in the debug pass.
#include <vector>

#include "core/vec.h"
#include "graphics/body.h"
#include "objects/object.h"

class cWall : public cObject
{
public:
    cWall(cLevel* level, const std::vector<vec3>& points);

    unsigned GetType() const override { return e_Wall; }
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    // No response of its own.
    bool CollideChangesOnlyParties() const override { return true; }
    void RenderDebug() override;

    virtual const std::vector<vec3>& GetPoints() const { return m_Points; }
    // The axis-aligned box of the points; false, and min and max untouched, when there are none.
    virtual bool GetExtents(vec3& min, vec3& max) const;
    // Box i ("0", "1", ...) lies along segment i, 15 deep on the side opposite its normal and 10 high.
    virtual void UpdateBounds();

private:
    std::vector<vec3> m_Points;
    cBody m_Body;
};
