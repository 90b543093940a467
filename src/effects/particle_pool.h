#pragma once
// Particle pools: fixed arrays of particle records with the quads built from them, one texture per
// pool, and the emitter records that feed them. Each update first asks every emitter how many
// particles it wants, then walks the records: live ones move and get their quad, free ones take a
// new particle from the pending emitters in turn. Nothing is allocated per particle.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/vec.h"
#include "effects/effect_formats.h"
#include "effects/particle_emitter.h"
#include "effects/sprite_shape.h"

namespace orv
{
class cTexture;
}

// The generators of the spawn routines: 32-bit states stepped as state x 69069 + 1, a draw being the
// low 15 bits / 32768. The plain, atlas and spark kinds share one, the shine kind has the other. Both
// start at 0 with the program; tests reset them.
void ResetParticleRandom();
// Whole-degree tables, entries rounded to four places; an index of 360 or more wraps.
float SineTable(unsigned degrees);
float CosineTable(unsigned degrees);

// Quads built by the last update and the camera axes stored by the last draw.
class cQuadArray
{
public:
    explicit cQuadArray(unsigned capacity);
    cQuadArray(const cQuadArray&) = delete;
    cQuadArray& operator=(const cQuadArray&) = delete;

    unsigned GetCapacity() const { return m_nCapacity; }
    int GetQuadCount() const { return m_nQuads; }
    const orv::cParticleVertex* GetVertices() const { return m_pVertices.get(); }
    // The quads as a triangle list; nothing when there are none.
    void Draw() const;
    // Learns what of the texture can show through an alpha test of `alphaRef` (once per texture), so
    // that the next update's quads cover only that.
    void FitShape(float alphaRef) { m_Shape.Fit(m_pTexture, alphaRef); }
    const cSpriteShape& GetShape() const { return m_Shape; }

    orv::cTexture* m_pTexture = nullptr;
    vec3 m_vRight, m_vUp; // zero until the first draw

protected:
    orv::cParticleVertex* NextQuad() { return &m_pVertices[static_cast<size_t>(m_nQuads++) * 6]; }

    unsigned m_nCapacity;
    std::unique_ptr<orv::cParticleVertex[]> m_pVertices;
    int m_nQuads = 0;
    cSpriteShape m_Shape; // the texture's grid: one cell, or the atlas
};

// The emitter list and the bookkeeping shared by every kind.
template <class TEmitter> class cEmitterPool : public cQuadArray
{
public:
    // Records made with the pool; more are made as a level needs them, and kept.
    static constexpr int c_nRecordsMadeAhead = 64;
    explicit cEmitterPool(unsigned capacity);
    ~cEmitterPool();

    // A record with the defaults, appended to the list; the pool owns it. Records of finished emitters
    // are kept and handed out again, so a busy level allocates none once it has its high water.
    TEmitter* AddEmitter();
    size_t GetSpareCount() const { return m_Spare.size(); }
    size_t GetEmitterCount() const { return m_Emitters.size(); }
    const TEmitter* GetEmitter(size_t i) const { return m_Emitters[i].get(); }
    unsigned GetHighWater() const { return m_nHighWater; }

protected:
    // Deletes the finished records and gathers those with something to emit, in list order.
    void PrepareEmitters(float dt);
    // Every record deleted (handles detached), no quads, the high-water index 0; the caller frees the
    // particle records.
    void ClearEmitters();
    // After a spawn from the current pending emitter: the next one takes the next free record.
    void NextPending();
    // Ends the record (its handle is left detached) and keeps its memory for the next AddEmitter.
    void Retire(std::unique_ptr<TEmitter>& record);

    std::vector<std::unique_ptr<TEmitter>> m_Emitters;
    std::vector<std::unique_ptr<TEmitter>> m_Spare;
    std::vector<TEmitter*> m_Pending;
    size_t m_nCurrent = 0;
    unsigned m_nHighWater = 0;
};

struct cParticle
{
    float fTimeLeft; // alive while above 0
    vec3 vPos;
    float fLife;
    float fSize; // half the billboard's edge
    float fSizeSpeed;
    vec3 vVelocity;
    bool bFade;
    std::uint32_t start, middle, end;
};

// Plain kind: linear motion, the whole texture, white fading out or the three-colour gradient.
class cParticlePool : public cEmitterPool<cEmitter>
{
public:
    enum eKind
    {
        e_Plain,
        e_Atlas, // an animated atlas frame, white
        e_Spark, // as the atlas, damped and pulled down
    };

    explicit cParticlePool(unsigned capacity) : cParticlePool(capacity, e_Plain) {}

    void Update(float dt);
    void Clear();
    eKind GetKind() const { return m_nKind; }
    const cParticle& GetParticle(unsigned i) const { return m_pParticles[i]; }

    // A cell's quad for the camera of an update: corner offsets per unit of size, texture rectangle.
    struct cCorners
    {
        vec3 c00, c10, c01, c11;
        float ua, va, ub, vb;
    };

protected:
    cParticlePool(unsigned capacity, eKind kind);
    template <eKind Kind> void Run(float dt);
    // The corner of an atlas frame's cell nearest u = 0, v = 0.
    float FrameU(unsigned frame) const;
    float FrameV(unsigned frame) const;

    eKind m_nKind;
    int m_nColumns = 1, m_nRows = 1;
    float m_fInvColumns = 1.0f, m_fInvRows = 1.0f;
    std::vector<cCorners> m_Corners; // one per cell, for the camera of the update
    std::unique_ptr<cParticle[]> m_pParticles;
};

class cAtlasPool : public cParticlePool
{
public:
    explicit cAtlasPool(unsigned capacity) : cParticlePool(capacity, e_Atlas) {}
    // Columns and rows of the picture; counts below 1 are taken as 1.
    void SetAtlas(int columns, int rows);

protected:
    cAtlasPool(unsigned capacity, eKind kind) : cParticlePool(capacity, kind) {}
};

class cSparkPool : public cAtlasPool
{
public:
    explicit cSparkPool(unsigned capacity) : cAtlasPool(capacity, e_Spark) {}
};

struct cSparkle
{
    float fTimeLeft;
    vec3 vPos; // the owner's, every update
    cShineEmitter* pOwner;
    float fAngle;     // degrees
    float fSpinSpeed; // degrees per second
    float fLength;
    float fSize; // half-width
};

// Shine kind: streaks turning about their emitter's position, drawn grey and additively.
class cShinePool : public cEmitterPool<cShineEmitter>
{
public:
    explicit cShinePool(unsigned capacity);

    void Update(float dt);
    void Clear();
    const cSparkle& GetSparkle(unsigned i) const { return m_pSparkles[i]; }

private:
    std::unique_ptr<cSparkle[]> m_pSparkles;
};
