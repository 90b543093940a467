/*
 * Turns emitter records into particles and particles into quads of six vertices. An update first
 * retires finished records and gives the others their counts, then makes one pass over the fixed
 * particle array: live entries age, move and write a quad, free ones are filled from the pending
 * emitters by turns. A new particle gets its first quad at the following update. The quads use the
 * camera axes the pool holds at that moment, and Draw submits them unchanged. Random numbers come
 * from two states shared across pools, so the order of updates and draws affects the outcome.
 */
#include "effects/particle_pool.h"

#include <array>
#include <cmath>
#include <new>

#include "graphics/render.h"

namespace
{

uint32_t s_ParticleSeed = 0;
uint32_t s_ShineSeed = 0;

inline float NextUnit(uint32_t& state)
{
    // Unsigned overflow wraps, so the state needs no reduction. The result lies from 0 to just
    // below 1: from state 0 the first draw is 1 / 32768, the second 3534 / 32768, about 0.108.
    state = state * 69069u + 1u;
    return static_cast<float>(state & 0x7FFFu) / 32768.0f;
}

struct cTables
{
    std::array<float, 360> sine, cosine;
    cTables()
    {
        constexpr double c_Degree = 3.14159265358979323846 / 180.0;
        for (unsigned n = 0; n < 360; ++n)
        {
            // Rounding also yields exact zeros: the sine of 180 degrees computes to a tiny
            // remainder and is stored as 0.
            sine[n] = static_cast<float>(std::round(std::sin(n * c_Degree) * 10000.0) / 10000.0);
            cosine[n] = static_cast<float>(std::round(std::cos(n * c_Degree) * 10000.0) / 10000.0);
        }
    }
};
const cTables c_Tables;

// Truncation that stays defined for every float: emitter settings come from game code and data, and
// a huge life or NaN must not become undefined conversions.
inline unsigned TruncUnsigned(float x)
{
    // NaN and negative values fail the first test and give 0. The upper bound is the largest float
    // below 2^32, so the cast stays in range.
    return x > 0.0f ? (x < 4294967040.0f ? static_cast<unsigned>(x) : 4294967040u) : 0u;
}

// A particle count of a truncated float: none below 1, at most the pool's capacity (the records
// cannot hold more in one update).
inline int CountOf(double n, unsigned capacity)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(n >= 1.0)) return 0;
    return n >= capacity ? static_cast<int>(capacity) : static_cast<int>(n);
}

int EmissionCount(cEmitterCore& e, float dt, unsigned capacity)
{
    // A dead shine record stays listed while its sparkles live, so it has to be kept from emitting
    // here; dead records of the other kinds are retired before they are asked.
    if ((e.m_nFlags & cEmitterCore::e_Shine) && (e.m_nFlags & cEmitterCore::e_Dead)) return 0;
    if (e.m_fInterval == 0.0f) return 0;
    // A burst gets its whole count from the interval, in double precision: 0.2 gives 4.
    if (e.m_nFlags & cEmitterCore::e_Burst)
        return CountOf(std::trunc(1.0 / static_cast<double>(e.m_fInterval)), capacity);
    // Whole intervals become particles and the rest is carried over: with an interval of 0.25,
    // 0.125 unspent and a dt of 0.5, t is 0.625, two particles are due and 0.125 stays.
    const float t = e.m_fTime + dt;
    const float n = std::trunc(t / e.m_fInterval);
    e.m_fTime = t - n * e.m_fInterval;
    // The cap comes after the time has been spent, so particles above the capacity are dropped,
    // not owed to a later update.
    return CountOf(n, capacity);
}

inline bool IsFinished(const cEmitterCore& e)
{
    // Sparkles point at their emitter, so a dead shine record must outlive the last of them. Plain
    // particles hold no such pointer, and their emitter can go at once.
    return (e.m_nFlags & cEmitterCore::e_Dead) &&
           (!(e.m_nFlags & cEmitterCore::e_Shine) || e.m_nEmitted <= 0);
}

inline void CountSpawn(cEmitterCore& e)
{
    --e.m_nCount;
    ++e.m_nEmitted;
    // A burst marks itself dead with its last particle, and the next PrepareEmitters retires it.
    if ((e.m_nFlags & cEmitterCore::e_Burst) && e.m_nCount <= 0) e.m_nFlags |= cEmitterCore::e_Dead;
}

// Bytewise scale: a factor that is not positive gives 0, bytes saturate at 255.
inline uint32_t ScaleColor(uint32_t c, float f)
{
    // The negated test sends NaN to 0 as well, which keeps the cast below defined.
    if (!(f > 0.0f)) return 0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float b = static_cast<float>((c >> shift) & 0xFFu) * f;
        out |= (b >= 255.0f ? 255u : static_cast<uint32_t>(b)) << shift;
    }
    return out;
}

inline uint32_t AddColor(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Added byte by byte so that a carry cannot spill into the neighbouring channel: 200 + 100
        // gives 255.
        const uint32_t sum = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu);
        out |= (sum > 255u ? 255u : sum) << shift;
    }
    return out;
}

uint32_t ParticleColor(const cParticle& p)
{
    if (p.bFade)
    {
        // Full alpha until the last second, then falling with the time left: 0.5 s gives 127. An
        // expired particle has a negative value here, which TruncUnsigned turns into 0.
        const float alpha = p.fTimeLeft > 1.0f ? 1.0f : p.fTimeLeft;
        return (TruncUnsigned(alpha * 255.0f) << 24) | 0x00FFFFFFu;
    }
    // k runs from 2 at birth to 0 at the end, with the pure middle colour at 1. A life of 4 with 3
    // left gives 1.5: half start, half middle.
    const float k = 2.0f * p.fTimeLeft / p.fLife;
    if (k > 1.0f) return AddColor(ScaleColor(p.middle, 2.0f - k), ScaleColor(p.start, k - 1.0f));
    return AddColor(ScaleColor(p.middle, k), ScaleColor(p.end, 1.0f - k));
}

inline void Put(orv::cParticleVertex& v, const vec3& p, uint32_t color, float u, float tv)
{
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.color = color;
    v.u = u;
    v.v = tv;
}

// A cell's quad for the camera of an update: the corners per unit of size about the particle, cut to
// the part of the cell (u0, v0) + (du, dv) of texture space that can show, and the texture rectangle
// cut by the same fractions, so every pixel keeps the texel it had on the whole square.
inline cParticlePool::cCorners CellCorners(const cCellShape& cell, const vec3& right, const vec3& up,
                                           float u0, float v0, float du, float dv)
{
    cParticlePool::cCorners k;
    k.c00 = right * cell.x0 + up * cell.y0;
    k.c10 = right * cell.x1 + up * cell.y0;
    k.c01 = right * cell.x0 + up * cell.y1;
    k.c11 = right * cell.x1 + up * cell.y1;
    k.ua = u0 + du * cell.a0;
    k.ub = u0 + du * cell.a1;
    k.va = v0 + dv * cell.b0;
    k.vb = v0 + dv * cell.b1;
    return k;
}

// A camera-facing square about p, half-edge s.
inline void Billboard(orv::cParticleVertex* q, const vec3& p, float s, uint32_t color,
                      const cParticlePool::cCorners& k)
{
    // Two triangles, p0 p1 p2 and p2 p1 p5, share the edge p1 p2. A size of 0 puts every corner on
    // p, so nothing is filled.
    const vec3 p0 = p + k.c00 * s, p1 = p + k.c10 * s, p2 = p + k.c01 * s, p5 = p + k.c11 * s;
    Put(q[0], p0, color, k.ua, k.va);
    Put(q[1], p1, color, k.ub, k.va);
    Put(q[2], p2, color, k.ua, k.vb);
    Put(q[3], p2, color, k.ua, k.vb);
    Put(q[4], p1, color, k.ub, k.va);
    Put(q[5], p5, color, k.ub, k.vb);
}

} // namespace

void ResetParticleRandom()
{
    s_ParticleSeed = 0;
    s_ShineSeed = 0;
}

float SineTable(unsigned degrees)
{
    // Index 360 does occur: a sparkle turning backwards is set to 360 degrees when it reaches 0.
    return c_Tables.sine[degrees % 360];
}

float CosineTable(unsigned degrees)
{
    return c_Tables.cosine[degrees % 360];
}

// --- Quad array ---

cQuadArray::cQuadArray(unsigned capacity)
    : m_nCapacity(capacity), m_pVertices(new orv::cParticleVertex[static_cast<size_t>(capacity) * 6]())
{
}

void cQuadArray::Draw() const
{
    if (m_nQuads <= 0 || !orv::g_pRender) return;
    const unsigned quads = static_cast<unsigned>(m_nQuads);
    orv::g_pRender->DrawPrimitives(orv::cRender::e_TriangleList, quads * 2, quads * 6, m_pVertices.get());
}

// --- Emitter list ---

template <class TEmitter> cEmitterPool<TEmitter>::cEmitterPool(unsigned capacity) : cQuadArray(capacity)
{
    // Room for the emitters of a busy level, so the lists do not grow during play, and records made
    // ahead for the bursts a busy moment brings at once (each hit's sparks are an emitter of their own).
    m_Emitters.reserve(256);
    m_Pending.reserve(256);
    m_Spare.reserve(256);
    for (int i = 0; i < c_nRecordsMadeAhead; ++i)
        m_Spare.push_back(std::make_unique<TEmitter>());
}

// Destroying the lists ends each record, whose destructor detaches its handle, so handles may
// outlive the pool.
template <class TEmitter> cEmitterPool<TEmitter>::~cEmitterPool() = default;

template <class TEmitter> TEmitter* cEmitterPool<TEmitter>::AddEmitter()
{
    // Spare records were already reset by Retire. Each record has its own allocation, so the
    // returned pointer stays good when the list grows.
    if (m_Spare.empty())
        m_Emitters.push_back(std::make_unique<TEmitter>());
    else
    {
        m_Emitters.push_back(std::move(m_Spare.back()));
        m_Spare.pop_back();
    }
    return m_Emitters.back().get();
}

template <class TEmitter> void cEmitterPool<TEmitter>::Retire(std::unique_ptr<TEmitter>& record)
{
    // Ended and made anew in place: the destructor detaches the handle, the constructor sets the
    // defaults a new record has.
    TEmitter* e = record.get();
    e->~TEmitter();
    new (e) TEmitter();
    // The move leaves the caller's slot null, so the caller has to overwrite or drop that slot.
    m_Spare.push_back(std::move(record));
}

template <class TEmitter> void cEmitterPool<TEmitter>::PrepareEmitters(float dt)
{
    m_Pending.clear();
    m_nCurrent = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_Emitters.size(); ++i)
    {
        std::unique_ptr<TEmitter>& e = m_Emitters[i];
        if (IsFinished(*e))
        {
            Retire(e);
            continue;
        }
        e->m_nCount = EmissionCount(*e, dt, m_nCapacity);
        // The raw pointer survives the move below, which shifts the owner to another slot but
        // leaves the record in place.
        if (e->m_nCount > 0) m_Pending.push_back(e.get());
        // Closes the gaps left by retired records and keeps list order: if the second of three is
        // finished, the third moves to index 1 and the list shrinks to two.
        if (kept != i) m_Emitters[kept] = std::move(e);
        ++kept;
    }
    m_Emitters.resize(kept);
}

template <class TEmitter> void cEmitterPool<TEmitter>::NextPending()
{
    // Reads the count that CountSpawn has just lowered, so it must run after it. Erasing brings
    // the next emitter to the same index, hence no step in that case. Counts of 2, 1, 1 for A, B,
    // C spawn in the order A, B, C, A.
    if (m_Pending[m_nCurrent]->m_nCount > 0)
        ++m_nCurrent;
    else
        m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(m_nCurrent));
    if (m_nCurrent >= m_Pending.size()) m_nCurrent = 0;
}

template <class TEmitter> void cEmitterPool<TEmitter>::ClearEmitters()
{
    for (std::unique_ptr<TEmitter>& e : m_Emitters)
        Retire(e);
    m_Emitters.clear();
    // These pointers lead to records that are now spare, so they must not survive the clear.
    m_Pending.clear();
    m_nCurrent = 0;
    m_nHighWater = 0;
    m_nQuads = 0;
}

// The member definitions are in this source file, so another emitter type needs its own
// instantiation here to link.
template class cEmitterPool<cEmitter>;
template class cEmitterPool<cShineEmitter>;

// --- Particles ---

cParticlePool::cParticlePool(unsigned capacity, eKind kind)
    : cEmitterPool<cEmitter>(capacity), m_nKind(kind), m_Corners(1), m_pParticles(new cParticle[capacity]())
{
}

float cParticlePool::FrameU(unsigned frame) const
{
    return static_cast<float>(frame % static_cast<unsigned>(m_nColumns)) * m_fInvColumns;
}

float cParticlePool::FrameV(unsigned frame) const
{
    // Frames count from the top row down while v grows upwards. In an 8 x 4 atlas frame 0 has v
    // 0.75, and frame 9, in the second row, has 0.5.
    return 1.0f - (m_fInvRows + static_cast<float>(frame / static_cast<unsigned>(m_nColumns)) * m_fInvRows);
}

void cAtlasPool::SetAtlas(int columns, int rows)
{
    // At least 1, because the counts are used as divisors here and in FrameU and FrameV.
    m_nColumns = columns > 1 ? columns : 1;
    m_nRows = rows > 1 ? rows : 1;
    m_fInvColumns = 1.0f / static_cast<float>(m_nColumns);
    m_fInvRows = 1.0f / static_cast<float>(m_nRows);
    m_Shape.SetGrid(m_nColumns, m_nRows);
    // The size of this array is also the frame count that Run tests against.
    m_Corners.resize(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows));
}

void cParticlePool::Update(float dt)
{
    // The kind becomes a template argument, so the tests on it inside the particle loop are
    // constants.
    switch (m_nKind)
    {
    case e_Plain:
        Run<e_Plain>(dt);
        break;
    case e_Atlas:
        Run<e_Atlas>(dt);
        break;
    case e_Spark:
        Run<e_Spark>(dt);
        break;
    }
}

template <cParticlePool::eKind Kind> void cParticlePool::Run(float dt)
{
    // Quads are rebuilt from the start. Each particle entry takes at most one, so the vertex
    // array, sized for the capacity, cannot overflow.
    m_nQuads = 0;
    PrepareEmitters(dt);
    const vec3 right = m_vRight, up = m_vUp;
    // Each cell's corners for this camera, once per update rather than once per particle.
    const unsigned cells = static_cast<unsigned>(m_Corners.size());
    for (unsigned k = 0; k < cells; ++k)
        m_Corners[k] = Kind == e_Plain ? CellCorners(m_Shape.Cell(0, 0), right, up, 0.0f, 0.0f, 1.0f, 1.0f)
                                       : CellCorners(m_Shape.Frame(k), right, up, FrameU(k), FrameV(k),
                                                     m_fInvColumns, m_fInvRows);
    unsigned last = 0;
    for (unsigned i = 0; i < m_nCapacity; ++i)
    {
        cParticle& p = m_pParticles[i];
        if (p.fTimeLeft > 0.0f)
        {
            p.fTimeLeft -= dt;
            // A particle that expires here still writes a quad, of size 0; its entry can be
            // refilled from the next update on.
            if (p.fTimeLeft <= 0.0f)
                p.fSize = 0.0f;
            else
            {
                p.vPos += p.vVelocity * dt;
                p.fSize += p.fSizeSpeed * dt;
                if (Kind == e_Spark)
                {
                    // Per update, not per second of play, as the effect was tuned.
                    if (dt < 1.0f) p.vVelocity *= (1.0f - dt) * 0.98f;
                    // The pull follows the damping, so it is first damped one update later. From
                    // rest with a dt of 0.1 the z speed becomes -6, then -6 * 0.882 - 6 = -11.292.
                    p.vVelocity.z -= 60.0f * dt;
                }
                // A negative size would turn the square inside out and let it grow again.
                if (p.fSize < 0.0f) p.fSize = 0.0f;
            }
            orv::cParticleVertex* q = NextQuad();
            if (Kind == e_Plain)
                Billboard(q, p.vPos, p.fSize, ParticleColor(p), m_Corners[0]);
            else
            {
                // 25 frames per second of age; a frame past the last cell lies outside the picture and
                // is drawn whole.
                const unsigned frame = TruncUnsigned((p.fLife - p.fTimeLeft) * 25.0f);
                // Only real cells have prepared corners. With 32 cells an age of 1.5 s gives frame
                // 37, whose corners are computed on the spot.
                if (frame < cells)
                    Billboard(q, p.vPos, p.fSize, 0xFFFFFFFFu, m_Corners[frame]);
                else
                    Billboard(q, p.vPos, p.fSize, 0xFFFFFFFFu,
                              CellCorners(cSpriteShape::c_Whole, right, up, FrameU(frame), FrameV(frame),
                                          m_fInvColumns, m_fInvRows));
            }
            last = i;
        }
        else if (!m_Pending.empty())
        {
            cEmitter& e = *m_Pending[m_nCurrent];
            // The sequence of draws is fixed: life, size, the offset if there is a radius, then
            // velocity z, y, x. Reordering them changes every later particle of the pools that
            // share the state.
            p.fLife = e.m_fLifeMin + (e.m_fLifeMax - e.m_fLifeMin) * NextUnit(s_ParticleSeed);
            p.fTimeLeft = p.fLife;
            p.fSize = e.m_fSizeMin + (e.m_fSizeMax - e.m_fSizeMin) * NextUnit(s_ParticleSeed);
            p.fSizeSpeed = e.m_fSizeSpeed;
            if (e.m_fRadius == 0.0f)
                p.vPos = e.m_vPos;
            else
            {
                // Drawn into variables first, because the evaluation order of constructor
                // arguments is not specified. The first draw goes to z. A draw of 0.75 becomes
                // 0.5, which a radius of 2 turns into an offset of 1.
                const float r1 = NextUnit(s_ParticleSeed), r2 = NextUnit(s_ParticleSeed),
                            r3 = NextUnit(s_ParticleSeed);
                p.vPos =
                    e.m_vPos + vec3((r3 - 0.5f) * 2.0f, (r2 - 0.5f) * 2.0f, (r1 - 0.5f) * 2.0f) * e.m_fRadius;
            }
            const vec3& lo = e.m_vVelocityMin;
            const vec3 span = e.m_vVelocityMax - e.m_vVelocityMin;
            // One statement per axis keeps the order z, y, x. Equal limits give a fixed speed but
            // still use up a draw.
            p.vVelocity.z = lo.z + span.z * NextUnit(s_ParticleSeed);
            p.vVelocity.y = lo.y + span.y * NextUnit(s_ParticleSeed);
            p.vVelocity.x = lo.x + span.x * NextUnit(s_ParticleSeed);
            // Look and motion are copied at birth, so later changes to the emitter affect new
            // particles only, and its record may be retired while these live on.
            p.bFade = e.m_bFade;
            p.start = e.m_StartColor;
            p.middle = e.m_MiddleColor;
            p.end = e.m_EndColor;
            CountSpawn(e);
            NextPending();
            last = i;
        }
        else if (i >= m_nHighWater)
            break;
    }
    // The last entry that was live or filled; those beyond it are free, so a later pass with
    // nothing pending can stop there. Stored after the loop because the loop compares with the
    // previous value.
    m_nHighWater = last;
}

void cParticlePool::Clear()
{
    ClearEmitters();
    // Goes over the whole capacity, as ClearEmitters has already set the high-water index to 0. A
    // live entry left behind could then be passed over by the early stop.
    for (unsigned i = 0; i < m_nCapacity; ++i)
        m_pParticles[i].fTimeLeft = 0.0f;
}

// --- Sparkles ---

cShinePool::cShinePool(unsigned capacity)
    : cEmitterPool<cShineEmitter>(capacity), m_pSparkles(new cSparkle[capacity]())
{
}

void cShinePool::Update(float dt)
{
    m_nQuads = 0;
    PrepareEmitters(dt);
    const vec3 right = m_vRight, up = m_vUp;
    const cCellShape shape = m_Shape.Cell(0, 0);
    unsigned last = 0;
    for (unsigned i = 0; i < m_nCapacity; ++i)
    {
        cSparkle& s = m_pSparkles[i];
        if (s.fTimeLeft > 0.0f)
        {
            s.fTimeLeft -= dt;
            // The owner is still valid: its count of living sparkles includes this one, which
            // keeps IsFinished false.
            s.vPos = s.pOwner->m_vPos;
            if (s.fTimeLeft <= 0.0f)
            {
                s.fSize = 0.0f;
                // Happens once per sparkle, since the entry counts as free afterwards. When the
                // last one of a dead emitter goes, the record is retired at the next update.
                --s.pOwner->m_nEmitted;
            }
            else
            {
                s.fAngle += s.fSpinSpeed * dt;
                // Keeps the angle between 0 and 360, as TruncUnsigned would flatten negative
                // angles to 0. The overshoot is dropped, not carried round.
                if (s.fAngle >= 360.0f)
                    s.fAngle = 0.0f;
                else if (s.fAngle <= 0.0f)
                    s.fAngle = 360.0f;
                s.fSize += 0.25f * dt;
            }
            const unsigned a = TruncUnsigned(s.fAngle);
            const float sn = SineTable(a), cs = CosineTable(a), w = s.fSize, l = s.fLength;
            // Full brightness until the last quarter second, then down to black: 0.125 s left
            // gives 0.5 and a grey of 127.
            const float g = s.fTimeLeft * 4.0f;
            const uint32_t grey = TruncUnsigned((g > 1.0f ? 1.0f : g) * 255.0f);
            // The product copies the grey into all three colour bytes, 0x7F to 0x7F7F7F. Alpha
            // stays full, so the fade lies in the colour alone.
            const uint32_t color = 0xFF000000u | grey * 0x010101u;
            // From the emitter outwards at the angle, 2 w wide and l long, in the camera plane: u runs
            // along the streak, v across; cut to the part of the picture that can show.
            const vec3 along = right * (l * cs) + up * (l * sn),
                       across = right * (-2.0f * w * sn) + up * (2.0f * w * cs);
            // Half the width back from the emitter, so that the streak is centred on it across its
            // length. At angle 0 it starts w below the position and runs to the right.
            const vec3 start = s.vPos + right * (w * sn) + up * (-w * cs);
            const vec3 inner = start + along * shape.a0, outer = start + along * shape.a1;
            orv::cParticleVertex* q = NextQuad();
            Put(q[0], inner + across * shape.b0, color, shape.a0, shape.b0);
            Put(q[1], outer + across * shape.b0, color, shape.a1, shape.b0);
            Put(q[2], inner + across * shape.b1, color, shape.a0, shape.b1);
            q[3] = q[2];
            q[4] = q[1];
            Put(q[5], outer + across * shape.b1, color, shape.a1, shape.b1);
            last = i;
        }
        else if (!m_Pending.empty())
        {
            cShineEmitter& e = *m_Pending[m_nCurrent];
            // Lives from 0.5 to just under 1.5 s; the spin below runs from -30 to just under 30
            // degrees per second.
            s.fTimeLeft = NextUnit(s_ShineSeed) + 0.5f;
            s.fAngle = 360.0f * NextUnit(s_ShineSeed);
            s.fSpinSpeed = 60.0f * NextUnit(s_ShineSeed) - 30.0f;
            const float length = e.m_fRadius;
            // Between half and the full radius: with a radius of 2, a draw of 0.5 gives 1.5.
            s.fLength = 0.5f * length + (length - 0.5f * length) * NextUnit(s_ShineSeed);
            s.fSize = 0.2f;
            s.pOwner = &e;
            s.vPos = e.m_vPos;
            // Raises the owner's living count, which protects the pointer stored above.
            CountSpawn(e);
            NextPending();
            last = i;
        }
        else if (i >= m_nHighWater)
            break;
    }
    m_nHighWater = last;
}

void cShinePool::Clear()
{
    ClearEmitters();
    for (unsigned i = 0; i < m_nCapacity; ++i)
    {
        m_pSparkles[i].fTimeLeft = 0.0f;
        // The old owner is a spare record now and may be handed out as a different emitter.
        m_pSparkles[i].pOwner = nullptr;
    }
}
