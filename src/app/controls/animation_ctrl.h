#pragma once
// Images that move: cAnimationCtrl plays the frames of a tile sheet in a loop, cRotateImageCtrl
// spins its picture about its centre.
#include "core/frame_counter.h"
#include "gui/image_ctrl.h"

class cAnimationCtrl : public orv::cImageCtrl
{
public:
    cAnimationCtrl(orv::cWindow* parent, const orv::string& name);

    // Steps the frames at the GUI's timer and shows the current one.
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
    // The sheet's grid (each side 1 to 1024) and the speed; fps 0, negative or not a number plays
    // at 30. Restarts from frame 0; the picture changes at the first frame step.
    virtual void SetTileset(int columns, int rows, float fps);

    const cFrameCounter& GetCounter() const { return m_Counter; }

private:
    int m_nColumns = 1;
    int m_nRows = 1;
    cFrameCounter m_Counter;
};

class cRotateImageCtrl : public orv::cImageCtrl
{
public:
    cRotateImageCtrl(orv::cWindow* parent, const orv::string& name);

    // Untinted, turned by the angle about its centre.
    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
    // Radians per second; negative turns the other way.
    virtual void SetSpeed(float speed);

    float GetAngle() const { return m_fAngle; }

private:
    float m_fAngle = 0.0f;
    float m_fSpeed = 0.0f;
};
