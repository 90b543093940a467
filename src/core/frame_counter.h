#pragma once
// Steps the frames of a frame animation: the owner sets the count, the time per frame and the mode,
// calls Reset with that mode, then advances it by the frame time.

struct cFrameCounter
{
    enum eMode
    {
        e_fcNone = 0,
        e_fcOnce = 1,
        e_fcOnceReverse = 2,
        e_fcLoop = 3,
        e_fcLoopReverse = 4,
        e_fcPingPong = 5,
    };

    int m_nMode = e_fcNone;
    int m_nFrame = 0;
    int m_nFrameCount = 0;
    float m_fElapsed = 0.0f;     // seconds gathered towards the next frame
    float m_fFramePeriod = 0.0f; // seconds per frame
    int m_nStep = 1;             // direction of the ping-pong, +1 or -1

    // Prepares the counter for a mode without storing it; rewind also moves to the mode's first frame.
    void Reset(int mode, bool rewind);
    // Advances by dt seconds and returns the number of frame steps taken.
    int Update(float dt);
};
