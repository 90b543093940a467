#pragma once
// The widget that runs one level of play: it owns the level's objects, steps them on the fixed tick
// and every frame, resolves their collisions, draws them, keeps the level's state and result, and
// offers the objects their services (lookups, paths, walls, bricks, break physics, flak requests).
// The normal and the scrolling level derive from it; the base is never the running level itself.
#include <memory>
#include <set>
#include <vector>

#include "core/string.h"
#include "core/vec.h"
#include "core/vlist_ptr.h"
#include "core/widget.h"
#include "effects/break.h"
#include "level/collision_pass.h"
#include "level/id_list.h"

namespace orv
{
class cRender;
class cTexture;
} // namespace orv

class cBat;
class cBrickBatches;
class cOverlayCells;
class cCamera;
class cScene;
class cHudBonusList;
class cHudRobotsLife;
class cLightningEffect;
class cObject;
class cPointerEffect;
class cTextEffect;
class cYoyoEffect;
struct cParticleHolder;

enum eLevelState
{
    e_lvlNone = -1,
    e_lvlStart = 0,
    e_lvlPlaying = 1,
    e_lvlLostLife = 2,
    e_lvlFinish = 3,
};

enum eLevelResult
{
    e_resNone = 0,
    e_resAbort = 1,
    e_resComplete = 2,
    e_resGameOver = 3,
};

// One planned strike of a brick lightning.
struct cLightningEntry
{
    int m_Source = 0;
    int m_Target = 0;
    float m_Delay = 0.0f; // seconds until the strike; 0 or below when done
    int m_Sprite = -1;    // quad of the lightning effect, -1 for none
};

class cLevel : public orv::cWidget
{
public:
    using iterator = orv::vlist_ptr<cObject>::iterator;

    // `name` is the widget's name and its HUD window's. Lists the widget with the application object
    // when there is one (which then deletes it); otherwise the creator deletes it.
    explicit cLevel(const orv::string& name);
    ~cLevel() override;

    // Widget slots.
    void Render() override;
    void Tick() override;
    void Update(float dt) override;
    const orv::string& GetName() const override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnInput(int kind, int value) override;
    // While the level is played, not while it is a preview or ended.
    bool HoldsPointer() const override;

    // 0 here, 1 for the normal level, 2 for the scrolling level.
    virtual int GetLevelKind() const;
    // Applies a caught bonus (eBonusKind); true when the kind was handled.
    virtual bool OnBonus(int kind);
    // Ends a running bonus and its display; 0 ends all. False for a kind with nothing to end.
    virtual bool OnBonusEnd(int kind);
    virtual void StartLightning();
    // The HUD window opened on activation: the widget's name.
    virtual const orv::string& GetWindowName() const;
    virtual int GetResult() const;
    virtual void SetResult(int result);
    // The current player's score, lives and robot counter.
    virtual int GetScore() const;
    virtual void AddScore(int amount);
    virtual int GetLives() const;
    // Adds lives and plays "life".
    virtual void AddLives(int amount);
    // Ends every bonus; without cheat mode the lives drop; plays "life_dec" either way.
    virtual void LoseLife(int amount);
    virtual void SetMusic(const orv::string& name);
    virtual int GetRobotCount() const;
    virtual void IncRobotCount();
    virtual void DecRobotCount();
    // Lists a running bonus in the HUD with the value its bar follows.
    virtual void ShowBonusTimer(int kind, float* timer);
    // Height of the bat line; objects below the death line (10 lower) are lost.
    virtual float GetBottom() const;
    virtual void SetBottom(float bottom);
    virtual float GetDeathLine() const;
    // The particle holder every level shares; null only while no level widget exists.
    virtual cParticleHolder* GetParticles() const;
    virtual cPointerEffect* GetPointerEffect() const;
    virtual cLightningEffect* GetLightningEffect() const;
    virtual cTextEffect* GetTextEffect() const;
    virtual cYoyoEffect* GetYoyoEffect() const;
    virtual void ClearLightnings();
    // Picture name of a bonus kind, "bonus_unknown" for values without a kind; never empty.
    virtual orv::string GetBonusName(int kind) const;
    virtual orv::string GetBonusCaption(int kind) const;
    // A level whose bosses have some strength.
    virtual bool IsBossLevel() const;

    // Registry and queries. Lookups never fail: an unknown, removed or 0 id gives the null object.
    virtual cObject* GetObject(unsigned id);
    virtual cObject* GetNullObject();
    // 0 counts every registered object but the null object; other kinds count matching objects not
    // queued for removal. A kind with low bits (or below 0x10000) matches that type only, a pure
    // family mask the whole family.
    virtual int CountObjects(unsigned kind);
    // True for a registered object other than the null object.
    virtual bool IsObject(unsigned id);
    // One search per level: FindFirst starts it, FindNext goes on; the null object marks the end.
    virtual cObject* FindFirst(unsigned kind);
    virtual cObject* FindNext();
    // Registration order, null object excluded. Ask for End anew at every step: objects made during
    // a walk are appended and visited; removals wait for the end of the pass.
    virtual iterator Begin();
    virtual iterator End();

    // Building and object services.
    // Hands the ball to the bat unless the launch button is held.
    virtual void AttachBall(int batId, int ballId);
    // A damaged brick for a repairer; 0 when there is none.
    virtual int GetRandomBrick();
    virtual int AddBat(const orv::string& name);
    // 0 when the text is not a wall.
    virtual int AddWall(const orv::string& points);
    // "attach" puts the ball on the bat; any other mode leaves it where it was made.
    virtual int AddBall(const orv::string& mode);
    // 0 for a line of fewer than nine fields.
    virtual int AddBrick(const orv::string& line);
    virtual int AddGroup(const orv::string& line, const std::vector<orv::string>& splines);
    virtual int SetScene(const orv::string& name);
    virtual int SetBackground(const orv::string& name);
    // The base makes no robots: 0.
    virtual int AddRobot(const orv::string& name);
    // The id of the new boss; 0 for an unknown boss id.
    virtual int AddBoss(const orv::string& id);
    virtual int SetTip(const orv::string& text);
    // Deletes every object but the null object (ids start again at 1) and resets the level's
    // bookkeeping; the result, state, music, backgrounds and bottom stay.
    virtual void Clear();
    // At the start of a built level: room for what play makes, so that frames that make objects
    // allocate nothing (registry nodes and ids, lists, storage of pieces, spare capsules).
    virtual void PrepareStorage();
    // In a boss level, the bosses in a row at height 15 between the outline's sides.
    virtual void PlaceBosses();
    // Every dying object calls it once before it removes itself; false for null.
    virtual bool OnObjectDeath(cObject* object);
    // Queues the object for deletion after the pass; it keeps running until then.
    virtual void RemoveObject(int id);
    virtual void SetCamera(const orv::string& name);
    virtual void SetCameraMode(int mode);
    // Null while no scene is loaded.
    virtual cCamera* GetCurrentCamera();

    // Everything Render draws but the screens on top: backgrounds, objects, effects, particles.
    void RenderView();
    // Render passes; `render` may be null.
    virtual void RenderObjects(orv::cRender* render);
    virtual void RenderObjectsEffects(orv::cRender* render);
    virtual void RenderObjectsDebug(orv::cRender* render);

    // False refuses the change of level state.
    virtual bool OnStateChange(int oldState, int newState);
    // Stores a new state when it differs and OnStateChange agrees.
    virtual void SetState(int state);
    virtual int GetState() const;

    // Geometry. Paths are appended to `out`; a null `out` gives false.
    // Mode -1 picks 0 or 1 from the generator; 0 arc, 1 zigzag; other modes false.
    virtual bool MakePath(std::vector<vec3>* out, const vec3& from, const vec3& to, int mode);
    virtual bool MakeArcPath(std::vector<vec3>* out, const vec3& from, const vec3& to);
    virtual bool MakePath2(std::vector<vec3>* out, const vec3& from, const vec3& to);
    // True when there is no wall; false for a wall id that no longer resolves.
    virtual bool IsInsideWall(const vec3& point);
    // The first outline segment (in outline order) the ray meets ahead of its start; x and y only.
    virtual bool IntersectWall(float* distance, const vec3& from, const vec3& direction);
    // The outline's extents; false, outputs untouched, without a wall.
    virtual bool GetWallBounds(vec3* min, vec3* max);
    // A brick in a collision list with strength, neither gate nor flak: one that must fall to win.
    virtual bool IsTargetBrick(cObject* object);
    // A brick that became a target brick after it was added (an unlocked lock brick); the normal level
    // counts it. Nothing here. It may come inside a FindFirst walk, so it must not start a search.
    virtual void OnTargetBrickAdded(cObject* brick) { static_cast<void>(brick); }
    // 0 radial, 1 fountain, 2 collapse, -1 one at random; never null; the caller's break owns it.
    virtual orv::cBreak::cPhysics* CreateBreakPhysics(int kind);
    // Posts a flak request at the target; with `pick` the flaks take their turns.
    virtual void FlakAttack(int targetId, bool pick);

    // The collision pass (cCollisionPass), the deletion of queued objects and the pair test the pass
    // runs, which must never answer true for objects whose collision reaches do not overlap.
    virtual void Collide();
    virtual void FlushRemoved();
    // True when both have bounds, both agree to collide and a's sweep touches b. The distance is set to
    // 0 first, so a hit test that tells none counts as touching at the start of the step. With the
    // bullets or a laser as b and anything else as a, false: only their own test places them.
    virtual bool TestCollision(float* distance, int* boundA, int* boundB, cObject* a, cObject* b);

    // Bonus timers and the timed effects.
    // Counts a running timer down; reaching 0 ends its bonus.
    virtual void TickBonusTimer(float* timer, int kind, float dt);
    virtual void UpdateBombing(float dt);
    virtual void UpdateLightning(float dt);
    virtual void UpdateMeteors(float dt);
    virtual void ChainLightning(cObject* source, std::vector<cObject*>& candidates, float delay);
    virtual bool IsLightningTarget(cObject* object);

    // Draws a fan of four triangles around the rectangle's centre; the lower edge is `spread` times
    // as wide. Clip-space coordinates with identity transforms; depth 1 is the far plane.
    void DrawBackgroundQuad(float x0, float y0, float x1, float y1, float spread, float s0, float t0, float s1,
                            float t1, float depth = 0.0f);
    // Both layers at the given depth, unlit; transforms left at identity.
    void RenderBackgrounds(orv::cRender& render, float depth);
    // The layers after the objects, only where the depth buffer holds the far plane; the scene's
    // transforms and the depth state come back as they were.
    void RenderBackgroundsBehind(orv::cRender& render);
    // Both layers in the base layer's one fan, the overlay blended over it on texture stage 1; false
    // (nothing drawn) where the device or the target cannot take it.
    bool DrawFoldedBackgrounds(orv::cRender& render, float depth);
    // The overlay on its own over what is drawn: alpha tested and blended, on its shown cells.
    void DrawOverlayPass(orv::cRender& render, float depth);

    // What the bonuses do to object kinds whose code lives with those kinds (level_bonus_hooks.cpp).
    // Each takes an object of its kind's family; kinds that do not exist yet are left alone.
    virtual void SetBrickVisible(cObject* brick, bool visible);
    virtual void SetRobotFrozen(cObject* robot, bool frozen);
    // The lightning's blow to its target; only bricks take it.
    virtual void HitByLightning(cObject* target);
    // Bounding-sphere radius of a brick's current mesh; 0 for other objects and without a mesh.
    virtual float GetBrickMeshRadius(cObject* brick);
    // A bomb falling from `pos`, a meteor flying from `pos` along `velocity`.
    virtual void DropBomb(const vec3& pos);
    virtual void LaunchMeteor(const vec3& pos, const vec3& velocity);

    // The bat, null while its id names no bat.
    cBat* GetBat();
    // True while the menu shows this level as its live preview: the level runs by its rules, but its
    // clock stands and the player's score, lives and robot counter are left alone.
    bool IsPreviewed() const;
    // Goes up by one with every Clear: an id kept from before names some other object, or none.
    unsigned GetClearCount() const { return m_ClearCount; }
    // Shots left of the bat's gun (5), laser (7) or cannon (19); 0 without a bat or for other kinds.
    float GetBatShots(int kind);

    // Fields the objects read.
    int m_BatId = 0;
    float m_BatMinX = 0.0f;
    float m_BatMaxX = 0.0f;
    int m_WallId = 0;
    int m_BossCount = 0;
    // Sum of the maximum health of every boss added; a boss level while above 0.
    float m_BossStrength = 0.0f;
    // Damage taken by all bosses together; the bosses add to it, Clear zeroes it.
    float m_BossDamage = 0.0f;
    // Seconds left of the timed bonuses; 0 when off.
    float m_TimeMagnet = 0.0f;
    float m_TimeRobotScore = 0.0f;
    float m_TimeBatAttraction = 0.0f;
    float m_TimeEvilGuard = 0.0f;
    float m_TimeBombing = 0.0f;
    float m_TimeInvisibleBricks = 0.0f;
    float m_TimeFreezeRobots = 0.0f;
    float m_TimeMeteor = 0.0f;
    float m_TimeJumpingBricks = 0.0f;
    // Owns every object; the first is the null object (id 0).
    orv::vlist_ptr<cObject> m_Objects;
    // Ids of the objects in the moving and the static collision list, in order of joining.
    cIdList m_Moving;
    cIdList m_Static;
    // Ids queued for deletion (duplicates allowed).
    std::vector<unsigned> m_Removed;
    // Capsules kept for reuse (cBonus::Make, cBonus::Retire); owned, out of the registry.
    std::vector<cObject*> m_SpareBonuses;
    cPointerEffect* m_pPointerEffect = nullptr; // owned
    cLightningEffect* m_pLightningEffect = nullptr;
    cTextEffect* m_pTextEffect = nullptr;
    cYoyoEffect* m_pYoyoEffect = nullptr;
    cHudBonusList* m_pBonusList = nullptr; // not owned; null without the HUD control
    cHudRobotsLife* m_pRobotsLifeEffect = nullptr;
    orv::string m_Music = "music000";
    orv::string m_Tip;
    int m_Result = e_resNone;
    int m_State = e_lvlNone;
    unsigned m_SceneIndex = 0;
    // Parameter lines of destroyed plain bricks, for the providers of the normal level.
    std::vector<orv::string> m_DestroyedBricks;
    // A string with room for a brick's line (made at the start), or an empty one when none is left.
    orv::string TakeSpareLine();
    float m_BackOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    orv::cTexture* m_pBackground = nullptr; // not owned; null: plain clear colour
    orv::cTexture* m_pBackOverlay = nullptr;
    // False draws the backgrounds before the objects, as the plain order does (for comparisons).
    bool m_bBackgroundsBehind = true;
    // False draws the overlay in a pass of its own even where the device could fold it into the base
    // layer's (for comparisons).
    bool m_bFoldOverlay = true;
    // The still bricks' buffers (their far sides can be kept in the draw, for comparisons).
    cBrickBatches& GetBrickBatches() { return *m_pBrickBatches; }
    float m_BombingClock = 0.0f;
    float m_MeteorClock = 0.0f;
    std::vector<cLightningEntry> m_Lightnings;
    vec3 m_CamRotate;
    vec3 m_CamMove;
    float m_Bottom = -30.0f;
    int m_FlakIndex = 0;
    iterator m_SearchPos = m_Objects.End(); // End when no search stands anywhere
    unsigned m_SearchKind = 0;

protected:
    // The scene manager's entry m_SceneIndex, entry 0 when out of range; null without scenes.
    cScene* GetCurrentScene() const;
    // Whether the object matches a search or count kind.
    static bool MatchesKind(const cObject* object, unsigned kind);
    bool IsRemovalQueued(unsigned id) const { return id < m_RemovedMark.size() && m_RemovedMark[id]; }
    // Every object from Begin to End, skipping those of type `skipType` (0 skips none).
    void TickObjects();
    void UpdateObjects(float dt, unsigned skipType);

    // The bat's keyboard steering and the free camera of the cheat mode (level input).
    void SteerBat(float dt);
    void UpdateFreeCamera(float dt);
    // The derived levels' debug overlay: text lines at x = 160 in an 800 x 600 space (y up) with
    // identity view and world; the material colour is white afterwards. `render` may be null.
    struct cDebugLine
    {
        float y;
        float size;
        orv::string text;
    };
    void RenderDebugLines(orv::cRender* render, const cDebugLine* lines, int count);
    // The four sprite effects' life (level_effects.cpp, where the level meets the effects code).
    void CreateEffects();
    void DeleteEffects();
    void TickEffects();
    void RenderSpriteEffects(orv::cRender* render);
    void ClearTextEffect();
    // What a change of level state does to the bat, gates, robots and flaks.
    void ReleaseBatBalls();
    void SetGateRobotTimers(float seconds, unsigned robotType);
    void DropScoreBonus(cObject* robot);
    // "AddRobot: param unknown" once per name until the level is cleared: gates keep asking every tick.
    void WarnUnknownRobot(const orv::string& name);
    // The player's credit for a destroyed robot: gate timers, the robot counter and its extra life.
    void CreditRobot(cObject& robot);
    void ClearFlakRequests();
    // A boss has finished dying: the others share the width anew, and the last one completes the level
    // unless a result was decided already.
    void OnBossDeath();
    // Every boss recomputes its patrol limits; the dying one is still registered and takes part.
    void UpdateBossRanges();

private:
    std::set<orv::string> m_WarnedRobots;
    // Strings with room for the lines of the bricks that die in play (see TakeSpareLine).
    std::vector<orv::string> m_SpareLines;
    // 1 per id queued for removal; cleared by FlushRemoved and Clear.
    std::vector<unsigned char> m_RemovedMark;
    unsigned m_ClearCount = 0;
    cCollisionPass m_CollisionPass;
    // The still bricks, drawn by material at the start of RenderObjects.
    std::unique_ptr<cBrickBatches> m_pBrickBatches;
    // Where the overlay's picture can show, read from its texture at its first draw.
    std::unique_ptr<cOverlayCells> m_pOverlayCells;
};

// The duration factor of the defence upgrade: timed good bonuses last F times longer, bad ones 1/F.
float GetBonusTimeFactor();
// "Start", "Playing", "Lost life", "Finish", "None", or "Unknown" for any other value.
const char* GetLevelStateWord(int state);

// How many level widgets exist; the last one gone frees the particle system.
int GetLevelCount();

// The class a theme's boss id makes; null for an id that names no boss.
const char* GetBossClass(const orv::string& id);
// Every boss id, in table order.
std::vector<orv::string> GetBossIds();
