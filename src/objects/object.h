#pragma once
// The base of everything that lives in a level: its id in the level's registry, its placement with
// the placement it had at the start of the step, the four common states, its collision list, and the
// swept collision test between two objects' bounds.
#include "core/mat4.h"
#include "core/recycling_heap.h"
#include "core/string.h"
#include "core/vec.h"

class cBound;
class cLevel;

// What the collision pass needs to know of an object to leave out the pairs that cannot touch.
struct cCollisionReach
{
    // In the playfield plane, min x, min y, max x, max y: every bound as it sweeps from the previous
    // placement and as it stands now.
    float box[4];
    // How far its sweep grows the bounds it is tested against: a sphere's radius, half a box's
    // smallest size.
    float grow;
    // A turned box grown in its own axes reaches further than its corners: the growth along x and y
    // that every unit of another's `grow` adds beyond the box.
    float corner[2];
};

// Objects come from the recycling heap: a level that makes and ends them all the time reuses their storage.
class cObject : public orv::cRecycled
{
public:
    enum eState
    {
        e_None = -1,
        e_Birth = 0,
        e_Life = 1,
        e_Death = 2,
    };

    enum eListKind
    {
        e_ListNone = 0,
        e_ListMoving = 1, // tested against the later moving objects and every static one
        e_ListStatic = 2, // bat, reflector, bricks, walls: never the first party of a pair
    };

    // High bits name a family, tested with IsKindOf and the family's base value.
    enum eType : unsigned
    {
        e_Object = 0,
        e_Ball = 1,
        e_Bat = 2,
        e_Wall = 3,
        e_Bonus = 4,
        e_Group = 5,
        e_Explosion = 6,
        e_Bullets = 7,
        e_Laser = 8,
        e_MeshBreak = 9,
        e_Reflector = 10,
        e_ShellBase = 0x04000000,
        e_Shell = 0x04000001,
        e_Bomb = 0x04000002,
        e_Meteor = 0x04000003,
        e_CannonBall = 0x04000004,
        e_Robot = 0x40000000,
        e_GateRobot = 0x60000000,
        e_Provider = 0x60000001,
        e_Repairer = 0x60000002,
        e_Boss = 0x68000000,
        e_WalkingRobot = 0x70000000,
        e_Guard = 0x70000001,
        e_Kamikaze = 0x70000002,
        e_Brick = 0x80000000,
        e_Gate = 0x80000001,
        e_ExplBrick = 0x80000002,
        e_BombBrick = 0x80000003,
        e_BallBrick = 0x80000004,
        e_BallFactory = 0x80000005,
        e_OneWayBrick = 0x80000006,
        e_Magnetto = 0x80000007,
        e_Transmitter = 0x80000008,
        e_Receiver = 0x80000009,
        e_Flak = 0x8000000a,
        e_LockBrick = 0x8000000b,
        e_KeyBrick = 0x8000000c,
    };

    // Registers with the level, which then owns the object: made with new, deleted by the level.
    explicit cObject(cLevel* level);
    // Leaves the registry and the collision lists; kinds free their own resources first.
    virtual ~cObject();
    cObject(const cObject&) = delete;
    cObject& operator=(const cObject&) = delete;

    virtual unsigned GetType() const;
    // (mask & GetType()) == mask: a family base matches the whole family; 0 matches everything.
    virtual bool IsKindOf(unsigned mask) const;
    virtual cLevel* GetLevel() const;
    // The default bound whatever the index: it stands for "no bound" in comparisons.
    virtual cBound* GetBound(int index);
    // The frame bound `index` is placed with; 0 here and in every kind.
    virtual int GetBoundFrame(int index) const;
    // 0: the object takes no part in collisions.
    virtual int GetBoundCount() const;
    // The fixed 1/30 s step; the base moves e_None on to e_Birth. Kinds call it first.
    virtual void Tick();
    virtual void Update(float dt);
    // The three render passes: lit meshes, effects and transparent parts, debug (render info only).
    virtual void Render();
    virtual void RenderEffects();
    virtual void RenderDebug();
    // A pair is tested only when both sides agree.
    virtual bool CanCollide(cObject* other);
    // The swept test of every bound pair, this object from its previous to its current placement
    // against the other where it stands now. Every output may be null. The first touching pair wins;
    // `dist` is then the distance from where that own bound started the step to the other bound.
    virtual bool Intersect(float* dist, int* ownBound, int* otherBound, cObject* other);
    // The response to a hit the collision pass chose.
    virtual void Collide(cObject* other);
    // False refuses the change.
    virtual bool OnStateChange(int oldState, int newState);
    // A new state is stored when it differs and OnStateChange agrees.
    virtual void SetState(int state);
    virtual int GetState() const;
    // Queues the object with the level, which deletes it after the pass.
    virtual void Remove();
    // The level's flush asks before it deletes a removed object: a kind the level keeps spares of
    // leaves the registry and its lists, goes to the spares and answers true. False: delete me.
    virtual bool Retire();
    virtual unsigned GetId() const;
    // Bricks give and read their parameter line; the base gives "" and accepts anything.
    virtual orv::string GetParams() const;
    virtual bool SetParams(const orv::string& line);
    // Moves the id between the level's moving and static lists; other values are only stored.
    virtual void SetListKind(int kind);
    virtual int GetListKind() const;
    // A jump: the previous placement follows, so the collision test sees no movement.
    virtual void SetPos(const vec3& pos);
    virtual void SetPosXYZ(float x, float y, float z);
    // A displacement that the next collision pass sweeps from the start of the step.
    virtual void Move(const vec3& d);
    virtual void MoveXYZ(float dx, float dy, float dz);
    // Moves only when the destination lies inside the level's outline.
    virtual bool TryMove(const vec3& d);
    // The previous placement becomes the current one: the next step starts here.
    virtual void CommitMove();
    // Where this object's collision test can reach this step, in either role of Intersect (see
    // cCollisionReach). False when the test reaches beyond the bounds or does work on a miss: the
    // collision pass then tries the object with every candidate. A kind that overrides Intersect
    // overrides this too. No bounds: true, with an empty box (min above max).
    virtual bool GetCollisionReach(cCollisionReach* reach);
    // True when this kind's Collide changes the collision reach of no object but the two parties.
    // Objects it makes, removes or moves between the lists are noticed by the pass anyway. After a
    // contact whose parties both answer true the pass measures only them again; false, the default,
    // has it measure every object still to check.
    virtual bool CollideChangesOnlyParties() const;

    vec3 GetPos() const { return m_World.GetTranslation(); }
    const mat4& GetWorld() const { return m_World; }
    const mat4& GetPrevious() const { return m_Previous; }
    // False only while MoveXYZ is inside its SetPosXYZ call.
    bool IsCommitting() const { return m_bCommit; }

    // Where along its step `object` first touched `other`: the step is tried in fifths. `normal`
    // points from the other towards the object in the x-y plane; `remaining` is the part of the
    // step after the touching fifth. Outputs may be null; false when there is no usable contact.
    static bool FindContact(cObject* object, vec3* normal, float* remaining, int* otherBound, cObject* other);
    static bool FindContact(cObject* object, vec3* normal, float* remaining, cObject* other)
    {
        return FindContact(object, normal, remaining, nullptr, other);
    }

protected:
    // For spares: the base as a new object of the level would be (registered last, a new id, the
    // placements at the origin, no state, in no list), and out of the level again (the level set
    // to null, so that deleting a spare touches no registry).
    void Rejoin(cLevel* level);
    void LeaveLevel();

    cLevel* m_pLevel;     // not owned
    unsigned m_Id;
    mat4 m_World;         // translation in row 3
    mat4 m_Previous;      // at the start of the current step
    int m_State = e_None;
    int m_ListKind = e_ListNone;
    bool m_bCommit = true;

private:
    void LeaveLists();
};

// The direction turned away from a surface: mirrored in the plane of `normal` unless it already
// leaves it; unchanged for a zero normal.
vec3 ReflectOff(const vec3& direction, const vec3& normal);
