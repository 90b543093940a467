#pragma once
// The HUD's two-second award effect: a frame sequence plays over a start and a finish rectangle
// while, from 0.5 s on, an image flies from the one to the other trailed by three fainter copies.
#include "core/frame_counter.h"
#include "gui/ctrl.h"

class cRobots2LifeCtrl : public orv::cCtrl
{
public:
    // Part selectors of the setters.
    enum ePart
    {
        e_effStart = 0x10000,  // the start rectangle
        e_effFinish = 0x20000, // the finish rectangle
        e_effImage = 0x40000,  // the flying image
        e_effEffect = 0x80000, // the frame sheet at both ends
    };

    cRobots2LifeCtrl(orv::cWindow* parent, const orv::string& name);

    // Nothing while the effect is off.
    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    void SetPos(float x, float y, int part) override;
    void SetSize(float w, float h, int part) override;
    // The image's texture rectangle corner, whatever the part.
    void SetUVPos(float u, float v, int part) override;
    // e_effImage: the image's texture rectangle size; e_effEffect: the sheet's columns and rows
    // (each 1 to 1024), played in a loop at 30 frames per second from the top-left frame.
    void SetUVSize(float w, float h, int part) override;
    const char* GetTypeName() const override;

    virtual void SetTexture(const orv::string& name, int part);
    // Runs the effect from its beginning, also when it is running.
    virtual void Start();

    // Seconds since Start; -1 while off.
    float GetTime() const { return m_fTime; }
    const rectf& GetEffectUV() const { return m_EffectUV; }

private:
    unsigned m_nImage = 0;
    rectf m_Start;
    rectf m_Finish;
    float m_fTime = -1.0f;
    rectf m_ImageUV{0.0f, 0.0f, 1.0f, 1.0f};
    unsigned m_nEffect = 0;
    int m_nColumns = 1;
    int m_nRows = 1;
    rectf m_EffectUV{0.0f, 0.0f, 1.0f, 1.0f};
    cFrameCounter m_Counter;
};
