// The GL device's draw: the device's state table is turned into fixed-function GL state, and only the
// differences from what GL last got are sent.
#include "platform/d3d8_gl_device.h"
#include "platform/platform_log.h"

#include <algorithm>
#include <cstring>

namespace d3d8gl
{

namespace
{

// Indexed directly by the device's primitive type, whose values start at 1 for a point list, so
// slot 0 is only filler. A triangle list is type 4 and gives GL_TRIANGLES. There is no range
// check, so the type must be 0 to 6 by the time DoDraw looks it up.
const GLenum kModes[] = {GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                         GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

// Float-valued states such as the fog range, point size and LOD bias sit in DWORD tables as raw
// bits. The bits are copied, not converted: 0x3F800000 comes back as 1.0, where a numeric cast
// would give about a billion.
float FloatOf(DWORD bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Works by offset because both APIs list the eight comparisons in the same order. D3DCMP_LESSEQUAL
// is 4, three past D3DCMP_NEVER, and GL_NEVER + 3 is GL_LEQUAL. Values outside the range, zero
// included, take the caller's fallback, so each caller picks the harmless default for its own
// test.
GLenum CompareFunc(DWORD v, GLenum fallback)
{
    return v >= D3DCMP_NEVER && v <= D3DCMP_ALWAYS ? GLenum(GL_NEVER + (v - D3DCMP_NEVER)) : fallback;
}

// The two BOTH... factors are not handled here, since they set source and destination together;
// they come back as the fallback and ApplyRenderStates replaces both factors afterwards.
GLenum BlendFactor(DWORD v, GLenum fallback)
{
    switch (v)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return fallback;
    }
}

// Operand order agrees in both APIs: subtract is source minus destination, and reverse subtract is
// destination minus source. Unknown values blend with a plain add.
GLenum BlendEquation(DWORD v)
{
    switch (v)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum StencilOp(DWORD v)
{
    switch (v)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Without the mirror-clamp extension, mirror once falls back to edge clamping, which matches it
// for coordinates from 0 to 1 but shows no mirrored copy below 0.
GLint AddressMode(DWORD v, bool mirrorClamp)
{
    switch (v)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case 5:
        return mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_CLAMP_TO_EDGE; // mirror once
    default:
        return GL_REPEAT;
    }
}

// Picks only where a combiner argument comes from. The complement and alpha-replicate bits are
// masked off here and handled by Operand, so the two have to be called on the same argument.
GLint Source(DWORD arg)
{
    switch (arg & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE:
        return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default:
        return GL_PREVIOUS; // current: on the first stage that is the diffuse colour, as in GL
    }
}

// The alpha half of a GL combiner accepts only alpha operands, so alpha wins over the colour forms
// whatever the argument's flags say. A complemented texture argument gives GL_ONE_MINUS_SRC_COLOR
// on the colour side and GL_ONE_MINUS_SRC_ALPHA on the alpha side.
GLint Operand(DWORD arg, bool alpha)
{
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// A stage operation as a GL combiner: out = mode, src0..2, operand0..2, scale. False when GL 1.3
// combiners can only approximate it.
bool Combine(DWORD op, DWORD arg0, DWORD arg1, DWORD arg2, bool alpha, GLint out[8])
{
    // The third source and operand are sent to GL even for modes that ignore them, so they need a
    // default that is legal for the half being built.
    const GLint third = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    // The defaults already describe arg1 * arg2 at scale 1; the cases below change only what
    // differs from that.
    GLint mode = GL_MODULATE, s0 = Source(arg1), s1 = Source(arg2), s2 = GL_PREVIOUS;
    GLint o0 = Operand(arg1, alpha), o1 = Operand(arg2, alpha), o2 = third;
    GLint scale = 1;
    bool exact = true;
    // GL_INTERPOLATE computes src0 * src2 + src1 * (1 - src2), so arg1 is weighted by the alpha of
    // the factor and arg2 by the rest. With arg1 = 0.8, arg2 = 0.4 and a factor alpha of 0.25 the
    // result is 0.2 + 0.3 = 0.5.
    auto interpolate = [&](GLint factor)
    {
        mode = GL_INTERPOLATE;
        s2 = factor;
        o2 = GL_SRC_ALPHA;
    };
    switch (op)
    {
    case D3DTOP_DISABLE: // only reaches here for the alpha of an enabled colour stage
        mode = GL_REPLACE;
        s0 = GL_PREVIOUS;
        o0 = GL_SRC_ALPHA;
        break;
    case D3DTOP_SELECTARG1:
        mode = GL_REPLACE;
        break;
    // GL_REPLACE reads source 0 only, so the second argument and its operand have to move into the
    // first slot.
    case D3DTOP_SELECTARG2:
        mode = GL_REPLACE;
        s0 = s1;
        o0 = o1;
        break;
    case D3DTOP_MODULATE:
        break;
    // The scale is applied after the combine and the result is then clamped to 1: 0.75 * 0.5
    // doubled is 0.75, while 0.75 * 0.75 doubled ends at 1.
    case D3DTOP_MODULATE2X:
        scale = 2;
        break;
    case D3DTOP_MODULATE4X:
        scale = 4;
        break;
    case D3DTOP_ADD:
        mode = GL_ADD;
        break;
    // Adds and then takes off 0.5, so an argument of 0.5 is neutral: 0.6 and 0.5 give 0.6.
    case D3DTOP_ADDSIGNED:
        mode = GL_ADD_SIGNED;
        break;
    case D3DTOP_ADDSIGNED2X:
        mode = GL_ADD_SIGNED;
        scale = 2;
        break;
    case D3DTOP_SUBTRACT:
        mode = GL_SUBTRACT;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        interpolate(GL_PRIMARY_COLOR);
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        interpolate(GL_TEXTURE);
        break;
    case D3DTOP_BLENDFACTORALPHA:
        interpolate(GL_CONSTANT);
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        interpolate(GL_PREVIOUS);
        break;
    // Unlike the blend operations above, the weight is a full argument and keeps its own operand,
    // so colour can be weighted per channel: arg1 * arg0 + arg2 * (1 - arg0).
    case D3DTOP_LERP:
        mode = GL_INTERPOLATE;
        s2 = Source(arg0);
        o2 = Operand(arg0, alpha);
        break;
    case D3DTOP_DOTPRODUCT3:
        if (alpha)
            mode = GL_REPLACE; // the colour side writes the product into alpha too
        else
            mode = GL_DOT3_RGBA;
        break;
    // A plain sum stands in for these. For ADDSMOOTH with both arguments at 0.5 it gives 1.0,
    // where a + b - a * b would be 0.75, hence the inexact result.
    case D3DTOP_ADDSMOOTH:
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
    case D3DTOP_MODULATECOLOR_ADDALPHA:
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        mode = GL_ADD;
        exact = false;
        break;
    case D3DTOP_BLENDTEXTUREALPHAPM:
        interpolate(GL_TEXTURE);
        exact = false;
        break;
    // Keeps the default modulate, so arg0 is left out of the result.
    case D3DTOP_MULTIPLYADD:
        exact = false;
        break;
    default: // premodulate, bump mapping
        mode = GL_REPLACE;
        exact = false;
        break;
    }
    out[0] = mode;
    out[1] = s0;
    out[2] = s1;
    out[3] = s2;
    out[4] = o0;
    out[5] = o1;
    out[6] = o2;
    out[7] = scale;
    return exact;
}

bool ArgIsTexture(DWORD arg)
{
    return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
}

// Tells whether a missing texture would matter to an operation. Only arguments the operation
// really uses are looked at: SELECTARG1 with a texture in arg2 reads none. The texture-alpha
// blends take their weight from the texture, so they count whatever their arguments are.
bool OpReadsTexture(DWORD op, DWORD arg0, DWORD arg1, DWORD arg2)
{
    switch (op)
    {
    case D3DTOP_DISABLE:
        return false;
    case D3DTOP_SELECTARG1:
        return ArgIsTexture(arg1);
    case D3DTOP_SELECTARG2:
        return ArgIsTexture(arg2);
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return true;
    case D3DTOP_LERP:
    case D3DTOP_MULTIPLYADD:
        return ArgIsTexture(arg0) || ArgIsTexture(arg1) || ArgIsTexture(arg2);
    default:
        return ArgIsTexture(arg1) || ArgIsTexture(arg2);
    }
}

// One half is enough: a stage whose colour ignores the texture but whose alpha reads it still
// depends on having one.
bool StageReadsTexture(const cStage& s)
{
    const DWORD* v = s.state;
    return OpReadsTexture(v[D3DTSS_COLOROP], v[D3DTSS_COLORARG0], v[D3DTSS_COLORARG1], v[D3DTSS_COLORARG2]) ||
           OpReadsTexture(v[D3DTSS_ALPHAOP], v[D3DTSS_ALPHAARG0], v[D3DTSS_ALPHAARG1], v[D3DTSS_ALPHAARG2]);
}

// Client arrays by their last applied state (-1 before the first draw), as SetCap does for caps.
void SetClientArray(GLenum array, int& applied, bool on)
{
    // The unknown state -1 equals neither 0 nor 1, so the first call goes through to GL. For
    // texture coordinate arrays GL acts on the client-active unit, so the caller selects that unit
    // first and passes the same unit's field.
    if (applied == int(on)) return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    applied = on;
}

// Row-vector product: a is applied first, then b. The result is written while a and b are still
// being read, so out must be a different matrix from both.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] =
                a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
}

} // namespace

// The field passed in must be the one that belongs to this capability, since it alone decides
// whether GL is called. Code that switches the capability directly has to update the same field,
// or a later change is skipped as already applied.
void cGLDevice::SetCap(GLenum cap, int& applied, bool on)
{
    if (applied == int(on)) return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    applied = on;
}

// Selects the unit that texture binds, environment, coordinate generation and the texture matrix
// act on. Call it before any of those, as GL has one such selector for them.
void cGLDevice::SetActiveTexture(int unit)
{
    if (m_Applied.activeTexture == unit) return;
    m_Api.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_Applied.activeTexture = unit;
}

// Separate from the selector above: this one only steers the coordinate array calls, so setting
// one does not move the other.
void cGLDevice::SetClientActiveTexture(int unit)
{
    if (m_Applied.clientActiveTexture == unit) return;
    m_Api.ClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_Applied.clientActiveTexture = unit;
}

// GL records the bound buffer at the moment a vertex pointer is set, so this has to come before
// the gl...Pointer calls. Buffer 0 makes those pointers plain memory addresses.
void cGLDevice::BindArrayBuffer(GLuint buffer)
{
    if (m_Applied.arrayBuffer == buffer) return;
    m_Api.BindBuffer(GL_ARRAY_BUFFER, buffer);
    m_Applied.arrayBuffer = buffer;
}

// The binding decides how the index argument of a draw is read: a byte offset into the buffer, or
// an address in memory when 0 is bound.
void cGLDevice::BindElementBuffer(GLuint buffer)
{
    if (m_Applied.elementBuffer == buffer) return;
    m_Api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_Applied.elementBuffer = buffer;
}

// Logs each operation once per device, with one bit per operation in m_WarnedOps. Values of 32 and
// up are dropped first, because shifting a 32-bit value that far is undefined.
void cGLDevice::WarnApproximation(DWORD op)
{
    if (op >= 32 || (m_WarnedOps & (1u << op))) return;
    m_WarnedOps |= 1u << op;
    platform::LogWarn("d3d8gl", "Texture operation %d is only approximated by the GL combiners\n", int(op));
}

// The context must be current before Flush touches GL, and Flush must finish before the draw call,
// as it sets the vertex pointers that the call reads. For an unindexed draw from a buffer the
// start vertex is passed here and not added to the pointers; memory draws start at 0 because their
// pointers already address the first vertex.
HRESULT cGLDevice::DoDraw(const cDraw& d)
{
    MakeCurrent();
    Flush(d);
    const GLenum mode = kModes[d.type];
    const GLsizei n = GLsizei(d.elements);
    if (!d.indexed)
        glDrawArrays(mode, d.fromMemory ? 0 : GLint(d.startVertex), n);
    else
    {
        const GLenum type = d.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        // The range is inclusive and counts index values as stored, without the base vertex, which
        // ApplyArrays has put into the pointers. minIndex 10 with 4 vertices gives 10 to 13.
        // numVertices must be at least 1, or the unsigned subtraction goes below the start of the
        // range.
        const GLuint last = d.minIndex + d.numVertices - 1;
        if (d.fromMemory)
        {
            BindElementBuffer(0);
            m_Api.DrawRangeElements(mode, d.minIndex, last, n, type, d.indices);
        }
        else
        {
            BindElementBuffer(m_pIndices->m_Object);
            // Start index to byte offset: index 6 is byte 12 with 16-bit indices and byte 24 with
            // 32-bit ones.
            const std::uintptr_t offset = std::uintptr_t(d.startIndex) * (d.index32 ? 4 : 2);
            m_Api.DrawRangeElements(mode, d.minIndex, last, n, type, reinterpret_cast<const void*>(offset));
        }
    }
    return D3D_OK;
}

// Brings GL up to date with the device state, and the order matters. The target comes first
// because winding and projection depend on m_bFlipY and the target size. ApplyColorMaterial
// precedes the material test since it can set e_DirtyMaterial itself. ApplyStages precedes
// ApplyArrays, which reads which units are enabled. The dirty bits are cleared last, so that bits
// raised on the way are used and not left for the next draw.
void cGLDevice::Flush(const cDraw& d)
{
    ApplyTarget();
    if (m_Dirty & e_DirtyRenderState) ApplyRenderStates();
    ApplyTransforms();
    // Called on every draw, not behind a dirty bit, because its result also depends on the vertex
    // layout.
    ApplyColorMaterial();
    if (m_Dirty & e_DirtyMaterial) ApplyMaterial();
    if ((m_Dirty & e_DirtyStages) || m_TexMatrixDirty) ApplyStages();
    ApplyArrays(d);
    m_Dirty = 0;
    m_StageDirty = 0;
    m_TexMatrixDirty = 0;
}

void cGLDevice::ApplyRenderStates()
{
    // One changed render state brings the whole table through here; the comparisons with m_Applied
    // keep the GL calls down to real differences. GL calls that set several values at once are
    // sent when one of those values differs, and their fields are then updated together.
    const DWORD* rs = m_RenderState;
    cGLApplied& a = m_Applied;
    SetCap(GL_DEPTH_TEST, a.depthTest, rs[D3DRS_ZENABLE] != D3DZB_FALSE);
    const GLenum depthFunc = CompareFunc(rs[D3DRS_ZFUNC], GL_LEQUAL);
    if (a.depthFunc != int(depthFunc))
    {
        glDepthFunc(depthFunc);
        a.depthFunc = int(depthFunc);
    }
    // glClear obeys this mask, as it does the colour and stencil write masks below. Code that
    // changes a mask for a clear must keep the m_Applied field in step, or the next draw compares
    // with a stale value.
    const int depthMask = rs[D3DRS_ZWRITEENABLE] != FALSE;
    if (a.depthMask != depthMask)
    {
        glDepthMask(GLboolean(depthMask));
        a.depthMask = depthMask;
    }

    // Winding: GL's window space shows windings as they look on screen; a texture target's rows are
    // stored flipped, which turns them round.
    const DWORD cull = rs[D3DRS_CULLMODE];
    SetCap(GL_CULL_FACE, a.cullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW)
    {
        // Clockwise culling on the window gives cullClockwise = true, so counter-clockwise is the
        // front and the back faces removed are the clockwise ones. With m_bFlipY set the same mode
        // gives false and GL_CW. A change of m_bFlipY therefore needs e_DirtyRenderState as well,
        // or the old winding stays in force.
        const bool cullClockwise = (cull == D3DCULL_CW) != m_bFlipY;
        const int front = cullClockwise ? GL_CCW : GL_CW;
        if (a.frontFace != front)
        {
            glFrontFace(GLenum(front));
            glCullFace(GL_BACK);
            a.frontFace = front;
        }
    }
    const int polygonMode = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                            : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                      : GL_FILL;
    if (a.polygonMode != polygonMode)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GLenum(polygonMode));
        a.polygonMode = polygonMode;
    }
    const int shade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
    if (a.shadeModel != shade)
    {
        glShadeModel(GLenum(shade));
        a.shadeModel = shade;
    }

    SetCap(GL_ALPHA_TEST, a.alphaTest, rs[D3DRS_ALPHATESTENABLE] != FALSE);
    const GLenum alphaFunc = CompareFunc(rs[D3DRS_ALPHAFUNC], GL_ALWAYS);
    // Only the low 8 bits count, scaled to GL's 0 to 1 range: 128 becomes about 0.502.
    const float alphaRef = float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f;
    if (a.alphaFunc != int(alphaFunc) || a.alphaRef != alphaRef)
    {
        glAlphaFunc(alphaFunc, alphaRef);
        a.alphaFunc = int(alphaFunc);
        a.alphaRef = alphaRef;
    }

    SetCap(GL_BLEND, a.blend, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
    GLenum src = BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE), dst = BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO);
    // These modes are named in the source factor but set both, so the destination state is
    // ignored. The test follows the normal lookup so that it overrides the fallbacks.
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA)
    {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
    }
    else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA)
    {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
    }
    if (a.blendSrc != int(src) || a.blendDst != int(dst))
    {
        glBlendFunc(src, dst);
        a.blendSrc = int(src);
        a.blendDst = int(dst);
    }
    const GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
    if (a.blendEquation != int(equation))
    {
        m_Api.BlendEquation(equation);
        a.blendEquation = int(equation);
    }
    SetCap(GL_DITHER, a.dither, rs[D3DRS_DITHERENABLE] != FALSE);

    // GL has one fog mode where the device has two, so table fog wins and vertex fog is used only
    // when the table mode is none. A mode above D3DFOG_LINEAR turns fog off.
    const DWORD fogMode =
        rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
    const bool fog = rs[D3DRS_FOGENABLE] != FALSE && fogMode != D3DFOG_NONE && fogMode <= D3DFOG_LINEAR;
    SetCap(GL_FOG, a.fog, fog);
    // Fog parameters are left alone while fog is off. Nothing is lost: the fields keep what GL
    // last received, and enabling fog is itself a render state change that runs these comparisons
    // again.
    if (fog)
    {
        const int glMode = fogMode == D3DFOG_EXP ? GL_EXP : fogMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR;
        if (a.fogMode != glMode)
        {
            glFogi(GL_FOG_MODE, glMode);
            a.fogMode = glMode;
        }
        if (a.fogColor != rs[D3DRS_FOGCOLOR])
        {
            float c[4];
            UnpackColor(rs[D3DRS_FOGCOLOR], c);
            glFogfv(GL_FOG_COLOR, c);
            a.fogColor = rs[D3DRS_FOGCOLOR];
        }
        const float start = FloatOf(rs[D3DRS_FOGSTART]), end = FloatOf(rs[D3DRS_FOGEND]);
        const float density = FloatOf(rs[D3DRS_FOGDENSITY]);
        if (a.fogStart != start || a.fogEnd != end || a.fogDensity != density)
        {
            glFogf(GL_FOG_START, start);
            glFogf(GL_FOG_END, end);
            glFogf(GL_FOG_DENSITY, density);
            a.fogStart = start;
            a.fogEnd = end;
            a.fogDensity = density;
        }
    }

    SetCap(GL_STENCIL_TEST, a.stencilTest, rs[D3DRS_STENCILENABLE] != FALSE);
    const GLenum stencilFunc = CompareFunc(rs[D3DRS_STENCILFUNC], GL_ALWAYS);
    if (a.stencilFunc != int(stencilFunc) || a.stencilRef != rs[D3DRS_STENCILREF] ||
        a.stencilMask != rs[D3DRS_STENCILMASK])
    {
        glStencilFunc(stencilFunc, GLint(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
        a.stencilFunc = int(stencilFunc);
        a.stencilRef = rs[D3DRS_STENCILREF];
        a.stencilMask = rs[D3DRS_STENCILMASK];
    }
    const int fail = int(StencilOp(rs[D3DRS_STENCILFAIL])), zfail = int(StencilOp(rs[D3DRS_STENCILZFAIL]));
    const int pass = int(StencilOp(rs[D3DRS_STENCILPASS]));
    if (a.stencilFail != fail || a.stencilZFail != zfail || a.stencilPass != pass)
    {
        glStencilOp(GLenum(fail), GLenum(zfail), GLenum(pass));
        a.stencilFail = fail;
        a.stencilZFail = zfail;
        a.stencilPass = pass;
    }
    if (a.stencilWriteMask != rs[D3DRS_STENCILWRITEMASK])
    {
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
        a.stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
    }

    SetCap(GL_LIGHTING, a.lighting, rs[D3DRS_LIGHTING] != FALSE);
    if (a.ambient != rs[D3DRS_AMBIENT])
    {
        // GL's own global ambient of 0.2 would brighten everything.
        float c[4];
        UnpackColor(rs[D3DRS_AMBIENT], c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        a.ambient = rs[D3DRS_AMBIENT];
    }
    const int localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
    if (a.localViewer != localViewer)
    {
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
        a.localViewer = localViewer;
    }
    // The separate mode adds the specular colour after texturing, so a texture does not darken
    // highlights. The single-colour mode does not remove specular light, it merges it before
    // texturing, which is why ApplyMaterial also zeroes the specular colour when this state is
    // off.
    const int separate = rs[D3DRS_SPECULARENABLE] != FALSE;
    if (a.separateSpecular != separate)
    {
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, separate ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        a.separateSpecular = separate;
    }
    SetCap(GL_NORMALIZE, a.normalize, rs[D3DRS_NORMALIZENORMALS] != FALSE);
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes colour and leaves destination
    // alpha as it was.
    const int colorMask = int(rs[D3DRS_COLORWRITEENABLE] & 0xF);
    if (a.colorMask != colorMask)
    {
        glColorMask(GLboolean(colorMask & 1), GLboolean((colorMask >> 1) & 1),
                    GLboolean((colorMask >> 2) & 1), GLboolean((colorMask >> 3) & 1));
        a.colorMask = colorMask;
    }
    // GL rejects sizes of zero or less, so anything under one pixel is drawn as one.
    const float pointSize = std::max(1.0f, FloatOf(rs[D3DRS_POINTSIZE]));
    if (a.pointSize != pointSize)
    {
        glPointSize(pointSize);
        a.pointSize = pointSize;
    }
    // A larger bias brings a surface nearer to the viewer, so the offset is negative: 4 moves it
    // forward by four of GL's smallest depth steps. The one field covers both the switch and the
    // amount, with 0 meaning off.
    const int bias = int(std::min<DWORD>(rs[D3DRS_ZBIAS], 16));
    if (a.polygonOffset != bias)
    {
        if (bias)
        {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.0f, -float(bias));
        }
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
        a.polygonOffset = bias;
    }
    SetCap(GL_MULTISAMPLE, a.multisample, rs[D3DRS_MULTISAMPLEANTIALIAS] != FALSE);
}

// Relies on GL_MODELVIEW being the current matrix mode on entry, since the view and world matrices
// are loaded without selecting it. Code that switches the mode has to switch it back, as is done
// after the projection.
void cGLDevice::ApplyTransforms()
{
    if (m_Dirty & e_DirtyProjection)
    {
        // The device's clip volume has 0 <= z <= w and pixel centres on integer coordinates; GL's has
        // -w <= z <= w and centres at halves. Columns in row-vector terms: z' = 2z - w, and x, y move by
        // half a pixel. A texture target also stores its rows flipped (y' = -y), so that its memory
        // holds the picture as the device's textures expect it.
        D3DMATRIX p = m_Projection;
        // Clip space spans 2 units across the target, so half a pixel is 1 / size: 1/640 on a
        // target 640 wide. The picture moves right and down, which is -dy in GL's upward y. With
        // flipped rows y is negated first, so the same shift becomes +dy.
        const float dx = 1.0f / float(m_TargetWidth), dy = 1.0f / float(m_TargetHeight);
        const float sy = m_bFlipY ? -1.0f : 1.0f, oy = m_bFlipY ? dy : -dy;
        for (int r = 0; r < 4; ++r)
        {
            const float w = p.m[r][3];
            p.m[r][0] += w * dx;
            p.m[r][1] = sy * p.m[r][1] + w * oy;
            // With w = 1, a depth of 0 becomes -1, 0.5 becomes 0 and 1 stays 1.
            p.m[r][2] = 2.0f * p.m[r][2] - w;
        }
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&p.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
    }
    // GL keeps light positions in eye space, so a new view makes them stale even if no light
    // changed. ApplyLights leaves the view matrix alone loaded, so the world-view matrix has to be
    // loaded after it, even when the world matrix is unchanged.
    const bool lights = (m_Dirty & (e_DirtyLights | e_DirtyView)) != 0;
    if (lights) ApplyLights();
    if (lights || (m_Dirty & (e_DirtyWorld | e_DirtyView)))
    {
        // Row-vector matrices load as they are: world then view.
        D3DMATRIX wv;
        Multiply(m_World, m_View, wv);
        glLoadMatrixf(&wv.m[0][0]);
    }
}

void cGLDevice::ApplyLights()
{
    // GL takes light positions through the modelview of the moment; the device's are in world space.
    glLoadMatrixf(&m_View.m[0][0]);
    // Bounded by both the reported capability and the size of the light table, so neither GL's
    // light numbers nor the arrays are overrun.
    const int count = std::min(int(m_Caps.MaxActiveLights), int(D3D_MAX_LIGHTS));
    for (int i = 0; i < count; ++i)
    {
        const GLenum light = GLenum(GL_LIGHT0 + i);
        if (!m_LightOn[i])
        {
            glDisable(light);
            continue;
        }
        const D3DLIGHT8& l = m_Light[i];
        glEnable(light);
        glLightfv(light, GL_DIFFUSE, &l.Diffuse.r);
        glLightfv(light, GL_SPECULAR, &l.Specular.r);
        glLightfv(light, GL_AMBIENT, &l.Ambient.r);
        if (l.Type == D3DLIGHT_DIRECTIONAL)
        {
            // GL's vector points towards the light.
            const GLfloat dir[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
            glLightfv(light, GL_POSITION, dir);
            // A light slot may have held a spot light before, and GL would keep its cone; 180
            // turns the cone off. Attenuation is not sent on this path because GL does not apply
            // it to a light with w = 0.
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        }
        else
        {
            const GLfloat pos[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            glLightfv(light, GL_POSITION, pos);
            if (l.Type == D3DLIGHT_SPOT)
            {
                const GLfloat dir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
                glLightfv(light, GL_SPOT_DIRECTION, dir);
                // Phi is the full cone in radians, GL wants half of it in degrees: 1.5708 gives
                // 45. The clamp keeps the value within the 0 to 90 that GL takes for a cone.
                glLightf(light, GL_SPOT_CUTOFF,
                         std::clamp(l.Phi * 28.647890f, 0.0f, 90.0f)); // half angle, degrees
                glLightf(light, GL_SPOT_EXPONENT, std::clamp(l.Falloff, 0.0f, 128.0f));
            }
            else
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            glLightf(light, GL_CONSTANT_ATTENUATION, l.Attenuation0);
            glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
            glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
        }
    }
}

// Chooses which material colours follow the vertex colour. GL can track just one selection at a
// time, so the first match wins: ambient with diffuse, then diffuse, ambient, emissive. A layout
// without a diffuse colour, or lighting switched off, gives mode 0, which means tracking is off.
void cGLDevice::ApplyColorMaterial()
{
    const DWORD* rs = m_RenderState;
    int mode = 0;
    if (rs[D3DRS_LIGHTING] && rs[D3DRS_COLORVERTEX] && m_bLayoutValid && m_Layout.diffuse >= 0)
    {
        const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool ambient = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool emissive = rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
        mode = diffuse && ambient ? GL_AMBIENT_AND_DIFFUSE
               : diffuse          ? GL_DIFFUSE
               : ambient          ? GL_AMBIENT
               : emissive         ? GL_EMISSION
                                  : 0;
    }
    if (m_Applied.colorMaterial == mode) return;
    if (mode)
    {
        // The selection is made before tracking is enabled. The other way round, GL would at once
        // copy the current colour into whichever material colour was tracked before.
        glColorMaterial(GL_FRONT_AND_BACK, GLenum(mode));
        glEnable(GL_COLOR_MATERIAL);
    }
    else
        glDisable(GL_COLOR_MATERIAL);
    m_Applied.colorMaterial = mode;
    // Colour tracking writes vertex colours into the material: once it changes, the material is
    // given again (after the change, so that it is not tracked over at once).
    m_Applied.materialKnown = false;
    m_Dirty |= e_DirtyMaterial;
}

void cGLDevice::ApplyMaterial()
{
    D3DMATERIAL8 m = m_Material;
    // Without this, GL would still add the highlights to the lit colour when specular is off. The
    // change is made on a copy, and that copy is what gets compared and cached, so switching
    // specular back on is seen as a difference, provided e_DirtyMaterial is set so that this runs.
    if (!m_RenderState[D3DRS_SPECULARENABLE]) m.Specular = D3DCOLORVALUE{0, 0, 0, 0};
    // GL accepts shininess from 0 to 128 and raises an error outside it, so a power of 200 is sent
    // as 128.
    m.Power = std::clamp(m.Power, 0.0f, 128.0f);
    if (m_Applied.materialKnown && std::memcmp(&m, &m_Applied.material, sizeof(m)) == 0) return;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.Specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.Power);
    m_Applied.material = m;
    m_Applied.materialKnown = true;
}

// Walks every stage and does not leave at the end of the blender, so that units used by an
// earlier, longer setup are switched off. With modulate, disable, add on stages 0 to 2, unit 0
// runs and units 1 and 2 are off, although stage 2 has an operation. Active stages beyond the GL
// units are dropped with a warning.
void cGLDevice::ApplyStages()
{
    bool stopped = false;
    for (DWORD i = 0; i < D3D_MAX_STAGES; ++i)
    {
        const cStage& st = m_Stage[i];
        if (!stopped && st.state[D3DTSS_COLOROP] == D3DTOP_DISABLE) stopped = true; // ends the blender
        if (int(i) >= m_UnitCount)
        {
            if (!stopped) WarnApproximation(st.state[D3DTSS_COLOROP]);
            continue;
        }
        // Done for disabled units too: Flush clears the dirty bits afterwards, so a matrix skipped
        // here would be missing when the stage is enabled later.
        if (m_TexMatrixDirty & (1u << i)) ApplyTextureMatrix(i);
        // A stage that reads a texture it does not have passes the previous result on.
        const bool enable = !stopped && (st.texture || !StageReadsTexture(st));
        ApplyUnit(i, enable, st.texture);
    }
}

// Brings one GL unit in line with its stage. Turning a unit off touches only the texture switch;
// GL keeps the rest of the unit's state, so the cached values stay true and are compared again
// when it is turned on.
void cGLDevice::ApplyUnit(DWORD i, bool enable, cTexture* texture)
{
    cUnitSetup& u = m_Applied.unit[i];
    const cStage& st = m_Stage[i];
    if (!enable)
    {
        if (u.enabled != 0)
        {
            SetActiveTexture(int(i));
            glDisable(GL_TEXTURE_2D);
            u.enabled = 0;
        }
        return;
    }
    SetActiveTexture(int(i));
    if (u.enabled != 1)
    {
        glEnable(GL_TEXTURE_2D);
        u.enabled = 1;
    }
    // Operations that ignore the texture still need one bound for GL to run the unit.
    const GLuint name = texture ? texture->m_Object : m_WhiteTexture;
    if (u.texture != name)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        u.texture = name;
    }
    // Must follow the bind above, because texture parameters go to the object bound on the active
    // unit. The white texture skips this and keeps the parameters it has.
    if (texture) ApplySampler(i, *texture);

    // The upper half of the index state holds the generation flags and the lower half a coordinate
    // set number. Zero flags mean the coordinates come from the vertices, which ApplyArrays then
    // supplies.
    const int gen = int(st.state[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u);
    if (u.texGen != gen)
    {
        if (gen == 0)
        {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            glDisable(GL_TEXTURE_GEN_R);
        }
        else
        {
            const GLint mode = DWORD(gen) == D3DTSS_TCI_CAMERASPACENORMAL     ? GL_NORMAL_MAP
                               : DWORD(gen) == D3DTSS_TCI_CAMERASPACEPOSITION ? GL_EYE_LINEAR
                                                                              : GL_REFLECTION_MAP;
            // The enable name is found by offset, as GL numbers S, T and R consecutively in both
            // groups. Q is not generated, so it keeps the unit's current value.
            for (GLenum c : {GL_S, GL_T, GL_R})
            {
                glTexGeni(c, GL_TEXTURE_GEN_MODE, mode);
                glEnable(GLenum(GL_TEXTURE_GEN_S + (c - GL_S)));
            }
        }
        u.texGen = gen;
    }

    // Colour fills entries 0 to 7 and alpha 8 to 15, so one comparison covers the whole combiner.
    GLint env[16];
    const DWORD* v = st.state;
    bool exact =
        Combine(v[D3DTSS_COLOROP], v[D3DTSS_COLORARG0], v[D3DTSS_COLORARG1], v[D3DTSS_COLORARG2], false, env);
    exact &= Combine(v[D3DTSS_ALPHAOP], v[D3DTSS_ALPHAARG0], v[D3DTSS_ALPHAARG1], v[D3DTSS_ALPHAARG2], true,
                     env + 8);
    if (std::memcmp(env, u.env, sizeof(env)) != 0)
    {
        if (!exact)
        {
            WarnApproximation(v[D3DTSS_COLOROP]);
            WarnApproximation(v[D3DTSS_ALPHAOP]);
        }
        // Both tables follow the order in which Combine writes its first seven entries, so index k
        // pairs a name with its value. A change to that order must be made in all three places.
        // The values count only while the unit's environment mode is GL_COMBINE.
        static const GLenum s_Rgb[7] = {GL_COMBINE_RGB,  GL_SRC0_RGB,     GL_SRC1_RGB,    GL_SRC2_RGB,
                                        GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
        static const GLenum s_Alpha[7] = {GL_COMBINE_ALPHA, GL_SRC0_ALPHA,     GL_SRC1_ALPHA,
                                          GL_SRC2_ALPHA,    GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA,
                                          GL_OPERAND2_ALPHA};
        for (int k = 0; k < 7; ++k)
        {
            glTexEnvi(GL_TEXTURE_ENV, s_Rgb[k], env[k]);
            glTexEnvi(GL_TEXTURE_ENV, s_Alpha[k], env[8 + k]);
        }
        // The scale applies to colour and alpha separately (modulate 2x/4x on alpha included).
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, float(env[7]));
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, float(env[15]));
        std::memcpy(u.env, env, sizeof(env));
    }
    // One texture factor for the device, one constant per GL unit.
    const D3DCOLOR factor = m_RenderState[D3DRS_TEXTUREFACTOR];
    if (u.envColor != factor)
    {
        float c[4];
        UnpackColor(factor, c);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
        u.envColor = factor;
    }
    // This bias belongs to the texture unit in GL, not to the texture object, so it is cached with
    // the unit and not in the texture's sampler cache.
    const float bias = FloatOf(v[D3DTSS_MIPMAPLODBIAS]);
    if (u.lodBias != bias)
    {
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, bias);
        u.lodBias = bias;
    }
}

// The texture must already be bound on the active unit. The cache lives in the texture because it
// mirrors what the GL object holds, whichever unit it was used on last.
void cGLDevice::ApplySampler(DWORD stage, cTexture& texture)
{
    // Samplers belong to stages on the device and to texture objects in GL.
    const DWORD* v = m_Stage[stage].state;
    const DWORD minF = v[D3DTSS_MINFILTER], magF = v[D3DTSS_MAGFILTER];
    // With a single level the mip filter is ignored; a mipmapping filter would make GL treat the
    // texture as incomplete and not sample it.
    const DWORD mip = texture.GetLevels() > 1 ? v[D3DTSS_MIPFILTER] : D3DTEXF_NONE;
    // The filter values rise from none and point to linear and anisotropic, so this test counts
    // anisotropic as linear too.
    const bool linear = minF >= D3DTEXF_LINEAR;
    GLint minFilter;
    if (mip == D3DTEXF_NONE)
        minFilter = linear ? GL_LINEAR : GL_NEAREST;
    else if (mip == D3DTEXF_POINT)
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    const GLint magFilter = magF >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    // GL would filter anisotropically under any filter; the device only under the anisotropic one.
    float aniso = 1.0f;
    // A request of 0 is raised to 1, which means no anisotropy, and a request of 16 on a driver
    // that allows 8 becomes 8.
    if ((minF == D3DTEXF_ANISOTROPIC || magF == D3DTEXF_ANISOTROPIC) && m_Api.bAnisotropy)
        aniso = std::clamp(float(v[D3DTSS_MAXANISOTROPY]), 1.0f, m_Api.maxAnisotropy);
    const GLint wrapS = AddressMode(v[D3DTSS_ADDRESSU], m_Api.bMirrorClamp);
    const GLint wrapT = AddressMode(v[D3DTSS_ADDRESSV], m_Api.bMirrorClamp);
    // Limited to the last level there is: with 4 levels a setting of 9 becomes 3. The subtraction
    // is unsigned, so it counts on the texture having at least one level.
    const GLint baseLevel = GLint(std::min<DWORD>(v[D3DTSS_MAXMIPLEVEL], texture.GetLevels() - 1));
    cSamplerCache& c = texture.m_Sampler;
    // The assignments inside these calls update the cache and pass the value on in one step, so
    // the two cannot drift apart.
    if (c.minFilter != minFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.minFilter = minFilter);
    if (c.magFilter != magFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.magFilter = magFilter);
    if (c.wrapS != wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.wrapS = wrapS);
    if (c.wrapT != wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, c.wrapT = wrapT);
    if (c.baseLevel != baseLevel)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, c.baseLevel = baseLevel);
    if (m_Api.bAnisotropy && c.anisotropy != aniso)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, c.anisotropy = aniso);
    // A border colour set while no axis uses the border is not sent and not recorded, so the
    // difference is still seen once border addressing is chosen.
    if ((wrapS == GL_CLAMP_TO_BORDER || wrapT == GL_CLAMP_TO_BORDER) && c.border != v[D3DTSS_BORDERCOLOR])
    {
        float col[4];
        UnpackColor(v[D3DTSS_BORDERCOLOR], col);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, col);
        c.border = v[D3DTSS_BORDERCOLOR];
    }
}

// Builds the matrix GL needs to give the device's results: identity when transforms are off,
// otherwise the stage's matrix with its constant row moved for GL's padding and its last column
// rewritten for the divide. The finished matrix is compared with the cache, so a change in the
// vertex format alone can cause a reload.
void cGLDevice::ApplyTextureMatrix(DWORD i)
{
    const cStage& st = m_Stage[i];
    const DWORD flags = st.state[D3DTSS_TEXTURETRANSFORMFLAGS];
    D3DMATRIX m{};
    for (int k = 0; k < 4; ++k)
        m.m[k][k] = 1.0f;
    const DWORD count = flags & 7u;
    if (count != D3DTTFF_DISABLE)
    {
        m = st.transform;
        const DWORD tci = st.state[D3DTSS_TEXCOORDINDEX];
        // Generated coordinates are left as they are, since the padding rule concerns only
        // coordinates read from vertices.
        if ((tci & 0xFFFF0000u) == 0)
        {
            // The device pads vertex coordinates as (u, v, 1, 0) or (u, 1, 0, 0); GL as (s, t, 0, 1).
            const DWORD set = tci & 0xFFFF;
            const UINT floats = set < m_Layout.texSets ? m_Layout.texFloats[set] : 2;
            if (floats <= 2)
            {
                // With two floats the device multiplies row 2 by its 1, so a scroll of 0.25 sits
                // in m[2][0]; GL has its 1 in the fourth place, so the row moves to m[3][0]. With
                // one float the same happens to row 1. The old row 3 can be overwritten because
                // the device would multiply it by 0.
                const int last = int(floats); // the row the device's 1 multiplies
                for (int c = 0; c < 4; ++c)
                {
                    m.m[3][c] = m.m[last][c];
                    for (int r = last; r < 3; ++r)
                        m.m[r][c] = 0.0f;
                }
            }
        }
        // Counted coordinates are taken as they are (q = 1); projected ones divide by the last counted.
        const int divisor = (flags & D3DTTFF_PROJECTED) && count >= 2 ? int(count) - 1 : -1;
        // GL divides by the fourth coordinate, so a projected count of 3 copies column 2 there; a
        // count of 4 uses column 3 as it stands. Without projection the column becomes 0, 0, 0, 1,
        // which keeps q at 1 whatever the application left in it.
        for (int r = 0; r < 4; ++r)
            m.m[r][3] = divisor >= 0 ? m.m[r][divisor] : (r == 3 ? 1.0f : 0.0f);
    }
    cUnitSetup& u = m_Applied.unit[i];
    if (u.texMatrixKnown && std::memcmp(&m, &u.texMatrix, sizeof(m)) == 0) return;
    SetActiveTexture(int(i));
    // The texture matrix loaded is that of the active unit, hence the selection just before. The
    // mode goes back to modelview because ApplyTransforms loads its matrices without setting it.
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(&m.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    u.texMatrix = m;
    u.texMatrixKnown = true;
}

// Points GL at the vertices of this draw. The pointers are sent afresh on each draw because base
// and stride can change with it; only the on/off state of the arrays is cached. It has to run
// after ApplyStages, which settles which units are enabled.
void cGLDevice::ApplyArrays(const cDraw& d)
{
    cGLApplied& a = m_Applied;
    const cVertexLayout& l = m_Layout;
    // Offsets into the bound buffer, or addresses of the caller's memory. GL 2.1 has no base vertex:
    // it goes into the offsets.
    std::uintptr_t base;
    if (d.fromMemory)
    {
        BindArrayBuffer(0);
        base = reinterpret_cast<std::uintptr_t>(d.vertices);
    }
    else
    {
        BindArrayBuffer(m_pStream->m_Object);
        // Base vertex 100 with a stride of 32 moves the pointers by 3200 bytes. Unindexed draws
        // leave it at 0, because DoDraw passes their start vertex to glDrawArrays and it would
        // otherwise count twice.
        base = d.indexed ? std::uintptr_t(d.baseVertex) * d.stride : 0;
    }
    const GLsizei stride = GLsizei(d.stride);
    auto at = [base](int offset) { return reinterpret_cast<const void*>(base + std::uintptr_t(offset)); };
    glVertexPointer(3, GL_FLOAT, stride, at(l.position));
    SetClientArray(GL_VERTEX_ARRAY, a.vertexArray, true);
    if (l.normal >= 0)
    {
        glNormalPointer(GL_FLOAT, stride, at(l.normal));
        SetClientArray(GL_NORMAL_ARRAY, a.normalArray, true);
    }
    else
    {
        SetClientArray(GL_NORMAL_ARRAY, a.normalArray, false);
        // Set again on each such draw, since a draw with the normal array enabled leaves GL's
        // current normal undefined.
        glNormal3f(0.0f, 0.0f, 0.0f); // the device lights a missing normal as zero
    }
    if (l.diffuse >= 0)
    {
        // The device packs colours as a DWORD with alpha on top, which lies in memory as B, G, R,
        // A; GL_BGRA in place of a component count makes GL read that order.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(l.diffuse));
        SetClientArray(GL_COLOR_ARRAY, a.colorArray, true);
    }
    else
    {
        SetClientArray(GL_COLOR_ARRAY, a.colorArray, false);
        // As with the normal, an earlier colour array leaves the current colour undefined. This
        // call cannot leak into the material, because ApplyColorMaterial turns tracking off when
        // the layout has no diffuse colour.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f); // a missing diffuse colour is opaque white
    }
    // Every unit's array is either given a pointer for this draw or switched off, so none can keep
    // pointing into memory of an earlier draw.
    for (int i = 0; i < m_UnitCount; ++i)
    {
        cUnitSetup& u = a.unit[i];
        const DWORD tci = m_Stage[i].state[D3DTSS_TEXCOORDINDEX];
        const DWORD set = tci & 0xFFFF;
        // The set number comes from the stage, so several units can read the same coordinates.
        // Generated coordinates need no array, and a set beyond those in the layout has no data to
        // point at.
        const bool on = u.enabled == 1 && (tci & 0xFFFF0000u) == 0 && set < l.texSets;
        if (on)
        {
            SetClientActiveTexture(i);
            glTexCoordPointer(GLint(l.texFloats[set]), GL_FLOAT, stride, at(l.texOffset[set]));
            SetClientArray(GL_TEXTURE_COORD_ARRAY, u.texArray, true);
        }
        else if (u.texArray != 0)
        {
            // Also reached while the state is still unknown (-1), so the first draw switches the
            // array off explicitly.
            SetClientActiveTexture(i);
            SetClientArray(GL_TEXTURE_COORD_ARRAY, u.texArray, false);
        }
    }
}

} // namespace d3d8gl
