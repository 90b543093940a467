#pragma once
// The brick kinds that change a few of the brick's operations: lock and key, explosive, bomb, ball
// brick and ball factory, one-way, magnet, and the transmitter and receiver pair that moves a ball.
// Everything not overridden here is the plain brick's behaviour.
#include <memory>

#include "core/fader.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "objects/brick.h"

namespace orv
{
class cSound;
}

// Indestructible by ordinary balls until a key brick of the level dies. The receiver shares its link.
class cLockBrick : public cBrick
{
public:
    explicit cLockBrick(cLevel* level);

    unsigned GetType() const override { return e_LockBrick; }
    // 0 while locked.
    float GetStrength() const override;
    // The line with the link field "{id}".
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;

    virtual int GetLink() const { return m_Link; }
    // Once unlocked it is a brick to destroy when it has strength: the level hears of it then.
    virtual void Unlock();

    bool IsLocked() const { return m_bLocked; }

protected:
    int m_Link = 0;
    bool m_bLocked = true;
};

// Its death unlocks every lock brick of the level.
class cKeyBrick : public cBrick
{
public:
    explicit cKeyBrick(cLevel* level);

    unsigned GetType() const override { return e_KeyBrick; }
    void Collide(cObject* other) override;
    // Its death unlocks every lock brick of the level.
    bool CollideChangesOnlyParties() const override { return false; }
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;

    int GetLink() const { return m_Link; }

private:
    int m_Link = 0;
};

// Vanishes at once when it dies; its explosion follows a little over 0.2 s later.
class cExplBrick : public cBrick
{
public:
    explicit cExplBrick(cLevel* level);

    unsigned GetType() const override { return e_ExplBrick; }
    void Tick() override;
    void Render() override;
    bool DrawsMeshOnly() const override { return GetState() != e_Death; }
    void RenderEffects() override;
    bool OnStateChange(int oldState, int newState) override;

    // 2 + the largest half x or half y size over the body's bounds.
    virtual float GetBlastRadius() const;

private:
    float m_fDeathTimer = 0.0f;
};

// Drops a bomb where it died.
class cBombBrick : public cBrick
{
public:
    explicit cBombBrick(cLevel* level);

    unsigned GetType() const override { return e_BombBrick; }
    void Tick() override;
};

// Lets a ball through along its local +y axis only.
class cOneWayBrick : public cBrick
{
public:
    enum eState
    {
        e_Passing = 3,
        e_Closing = 4,
        e_Opening = 5,
    };

    explicit cOneWayBrick(cLevel* level);

    unsigned GetType() const override { return e_OneWayBrick; }
    void Tick() override;
    void Update(float dt) override;
    void Collide(cObject* other) override;
    // Its death sets free the ball it holds, which need not be the other party.
    bool CollideChangesOnlyParties() const override { return false; }
    bool OnStateChange(int oldState, int newState) override;
    // Strength always 0.
    void SetStrength(float strength) override;
    float GetStrength() const override { return 0.0f; }
    void SetStrike(float strike) override;

    unsigned GetHeldBall() const { return m_HeldBall; }

private:
    unsigned m_HeldBall = 0;
    vec3 m_PassDirection;
    float m_fPassTimer = 0.0f;
    mat4 m_LastMatrix;
};

// Launches a new ball in the direction of what destroyed it.
class cBallBrick : public cBrick
{
public:
    explicit cBallBrick(cLevel* level);

    unsigned GetType() const override { return e_BallBrick; }
    void Tick() override;
    void Collide(cObject* other) override;

    const vec3& GetLaunchDirection() const { return m_LaunchDirection; }

private:
    vec3 m_LaunchDirection{0.0f, 1.0f, 0.0f};
};

// Launches a ball at every hit, showing the balls left as a sinking column; strength 0 is endless.
class cBallFactory : public cBrick
{
public:
    explicit cBallFactory(cLevel* level);

    unsigned GetType() const override { return e_BallFactory; }
    void Update(float dt) override;
    void Render() override;
    bool DrawsMeshOnly() const override { return false; }
    void Collide(cObject* other) override;
    // The ball a hit launches is a new object.
    bool CollideChangesOnlyParties() const override { return true; }
    bool OnStateChange(int oldState, int newState) override;

private:
    fader<float> m_Stack{0.0f, 2.0f};
    const cMaterial* m_pBallMaterial = nullptr;
    const cMesh* m_pBallMesh = nullptr;
    int m_BallSurface = -1;
    float m_fBallRadius = 0.0f;
};

// Pushes balls away (or pulls them in) within a distance; indestructible.
class cMagnetto : public cBrick
{
public:
    explicit cMagnetto(cLevel* level);
    ~cMagnetto() override;

    unsigned GetType() const override { return e_Magnetto; }
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;
    void SetStrength(float strength) override;
    float GetStrength() const override { return 0.0f; }
    void SetStrike(float strike) override;

    const orv::cSound* GetSound() const { return m_pSound.get(); }

private:
    std::unique_ptr<orv::cSound> m_pSound; // none when the sound has no buffer
};

// Takes a ball in and hands it to the receiver of its link; indestructible.
class cTransmitter : public cBrick
{
public:
    explicit cTransmitter(cLevel* level);

    unsigned GetType() const override { return e_Transmitter; }
    void Tick() override;
    void Update(float dt) override;
    void Collide(cObject* other) override;
    // It takes in the ball that hit it; the hand-over to a receiver comes at its tick.
    bool CollideChangesOnlyParties() const override { return true; }
    bool OnStateChange(int oldState, int newState) override;
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;
    void SetStrength(float strength) override;
    float GetStrength() const override { return 0.0f; }
    void SetStrike(float strike) override;

    // The first receiver of the same link the level finds; 0 for none.
    virtual int FindReceiver();

    int GetLink() const { return m_Link; }
    unsigned GetHeldBall() const { return m_HeldBall; }

private:
    int m_Link = 0;
    unsigned m_HeldBall = 0;
    float m_fBusyTimer = 0.0f;
    mat4 m_LastMatrix;
};

// Gives out the balls a transmitter sends; indestructible.
class cReceiver : public cBrick
{
public:
    explicit cReceiver(cLevel* level);

    unsigned GetType() const override { return e_Receiver; }
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;
    void SetStrength(float strength) override;
    float GetStrength() const override { return 0.0f; }
    void SetStrike(float strike) override;

    virtual int GetLink() const { return m_Link; }
    virtual void TakeBall(unsigned ballId);

    unsigned GetHeldBall() const { return m_HeldBall; }

private:
    int m_Link = 0;
    unsigned m_HeldBall = 0;
    float m_fBusyTimer = 0.0f;
};
