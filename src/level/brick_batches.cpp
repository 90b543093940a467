#include "level/brick_batches.h"

#include <algorithm>
#include <cmath>

#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "platform/d3d8.h"
#include "objects/brick.h"
#include "objects/object_support.h"

namespace
{

// A buffer's vertices stay within what 16-bit indices reach.
constexpr size_t c_MaxVertices = 0x10000;

// The normal of a vertex placed by m, as the fixed-function pipeline turns it: by the inverse
// transpose, not normalised, so that the lighting comes out as with m as the world transform.
vec3 TurnNormal(const vec3& n, const mat4& inverse)
{
    return vec3(inverse(0, 0) * n.x + inverse(0, 1) * n.y + inverse(0, 2) * n.z,
                inverse(1, 0) * n.x + inverse(1, 1) * n.y + inverse(1, 2) * n.z,
                inverse(2, 0) * n.x + inverse(2, 1) * n.y + inverse(2, 2) * n.z);
}

// Where the camera is and how the screen turns what it sees: facing * Dot(Cross(b - a, c - a), eye - a)
// has the sign of the triangle's area on the screen (y up) while its corners lie before the eye. False
// for a projection that is not a plain perspective, where no single eye point decides.
bool EyeFacing(const orv::cRender& render, vec3& eye, float& facing)
{
    const mat4& p = render.GetTransform(orv::cRender::e_Projection);
    if (p(3, 0) != 0.0f || p(3, 1) != 0.0f || p(3, 3) != 0.0f || p(2, 3) == 0.0f) return false;
    mat4 toWorld = render.GetTransform(orv::cRender::e_View);
    toWorld.Invert();
    eye = TransformCoord(vec3(0, 0, 0), toWorld);
    // A probe triangle before the eye: its area on the screen against its side towards the eye.
    const float z = p(2, 3);
    const vec3 q[3] = {vec3(0, 0, z), vec3(1, 0, z), vec3(0, 1, z)};
    float sx[3], sy[3];
    for (int i = 0; i < 3; ++i)
    {
        const float w = q[i].z * p(2, 3);
        sx[i] = (q[i].x * p(0, 0) + q[i].y * p(1, 0) + q[i].z * p(2, 0) + p(3, 0)) / w;
        sy[i] = (q[i].x * p(0, 1) + q[i].y * p(1, 1) + q[i].z * p(2, 1) + p(3, 1)) / w;
    }
    const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    const vec3 a = TransformCoord(q[0], toWorld), b = TransformCoord(q[1], toWorld), c = TransformCoord(q[2], toWorld);
    const float side = Dot(Cross(b - a, c - a), eye - a);
    if (area == 0.0f || side == 0.0f || !(area == area) || !(side == side)) return false;
    facing = (area > 0.0f) == (side > 0.0f) ? 1.0f : -1.0f;
    return true;
}

// How far the camera may move from where a batch was ordered before it is ordered again, as a share
// of its distance to the batch.
constexpr float c_fEyeRoom = 0.1f;

} // namespace

struct cBrickBatches::cBatch
{
    const cMaterial* material = nullptr;
    int frame = 0;
    vec3 colour;
    std::vector<cLook> members, next; // drawn last frame; gathered this frame
    bool changed = false;             // whether `next` holds a look that `members` does not
    bool drawn = false;               // by this frame's Draw
    size_t vertexCount = 0;
    std::vector<cMesh::cVertex> vertices;
    std::vector<uint16_t> indices;
    orv::cRender::cBuffer* vertexBuffer = nullptr;
    orv::cRender::cBuffer* indexBuffer = nullptr;
    unsigned vertexCapacity = 0, indexCapacity = 0; // bytes of the buffers
    vec3 centre;                 // of its vertices
    bool trimmed = false;        // indices ordered for the eyes in [eyeLow, eyeHigh] seen with `facing`
    vec3 eyeLow, eyeHigh;
    float facing = 0.0f;
    size_t frontIndices = 0;     // the indices of the triangles that may face those eyes, first
    size_t frontVertices = 0;    // the vertices those use, first
    std::vector<uint16_t> away, order, remap; // scratch of Trim
    std::vector<cMesh::cVertex> reordered;

    void ReleaseBuffers()
    {
        if (orv::g_pRender)
        {
            orv::g_pRender->DeleteBuffer(vertexBuffer);
            orv::g_pRender->DeleteBuffer(indexBuffer);
        }
        vertexBuffer = indexBuffer = nullptr;
        vertexCapacity = indexCapacity = 0;
        members.clear();
    }
};

bool cBrickBatches::cLook::operator==(const cLook& o) const
{
    return object == o.object && mesh == o.mesh && material == o.material && frame == o.frame &&
           colour.x == o.colour.x && colour.y == o.colour.y && colour.z == o.colour.z && world == o.world;
}

cBrickBatches::cBrickBatches()
{
    m_Previous.reserve(512);
    m_Current.reserve(512);
    m_Drawn.reserve(512);
}

cBrickBatches::~cBrickBatches()
{
    Release();
}

void cBrickBatches::Release()
{
    for (std::unique_ptr<cBatch>& b : m_Batches)
        b->ReleaseBuffers();
    m_Previous.clear();
}

bool cBrickBatches::Describe(cBrick& brick, cLook& look)
{
    if (!brick.IsShown() || !brick.DrawsMeshOnly()) return false;
    const cMesh* mesh = brick.GetMesh();
    const cMaterial* material = brick.GetMaterial();
    if (!mesh || !material || IsDefaultMesh(mesh) || IsDefaultMaterial(material)) return false;
    size_t vertices = 0;
    look.vertices = 0;
    for (const cMesh::cSurface& s : mesh->m_Surfaces)
    {
        look.vertices += s.m_Vertices.size();
        // Animated placements and other primitive kinds keep their own draws.
        if (!s.HasGeometry()) continue;
        if (s.m_nPrimitive != orv::cRender::e_TriangleList || s.m_Frames.size() > 1) return false;
        vertices += s.m_Vertices.size();
    }
    if (vertices == 0 || vertices > c_MaxVertices) return false;
    look.object = &brick;
    look.mesh = mesh;
    look.material = material;
    look.frame = brick.GetMaterialFrames().m_nFrame;
    look.colour = brick.GetColour();
    look.world = brick.GetWorld();
    return true;
}

cBrickBatches::cBatch& cBrickBatches::BatchFor(const cLook& look)
{
    for (std::unique_ptr<cBatch>& b : m_Batches)
        if (b->material == look.material && b->frame == look.frame && b->colour.x == look.colour.x &&
            b->colour.y == look.colour.y && b->colour.z == look.colour.z)
            return *b;
    m_Batches.push_back(std::make_unique<cBatch>());
    cBatch& b = *m_Batches.back();
    b.material = look.material;
    b.frame = look.frame;
    b.colour = look.colour;
    b.members.reserve(64);
    b.next.reserve(64);
    return b;
}

void cBrickBatches::Draw(orv::vlist_ptr<cObject>::iterator begin, orv::vlist_ptr<cObject>::iterator end)
{
    m_Drawn.clear();
    m_Current.clear();
    m_nDraws = 0;
    for (std::unique_ptr<cBatch>& b : m_Batches)
    {
        b->next.clear();
        b->changed = false;
        b->drawn = false;
    }

    // A brick is batched when it has looked the same for the settling frames; the previous list is in
    // the same walk order, with the objects gone since left out and the new ones at its end.
    size_t cursor = 0;
    for (orv::vlist_ptr<cObject>::iterator it = begin; it != end; ++it)
    {
        cObject* object = *it;
        cBrick* brick = object && object->IsKindOf(cObject::e_Brick) ? dynamic_cast<cBrick*>(object) : nullptr;
        cLook look;
        if (!brick || !Describe(*brick, look)) continue;
        m_Current.push_back(look);
        size_t k = cursor;
        while (k < m_Previous.size() && m_Previous[k].object != object)
            ++k;
        if (k == m_Previous.size()) continue; // new this frame
        const cLook* before = &m_Previous[k];
        cursor = k + 1;
        if (!(*before == look)) continue;
        cLook& now = m_Current.back();
        now.still = before->still + 1;
        if (now.still < e_SettleFrames) continue;
        // An unchanged brick finds its batch of the last frame, which holds that look.
        cBatch& batch = before->batch ? *before->batch : BatchFor(look);
        if (batch.vertexCount + look.vertices > c_MaxVertices) continue;
        batch.vertexCount += look.vertices;
        // The batch's bricks are the same as last frame's while each one comes from it unchanged, in
        // walk order, and their count is the same.
        if (before->batch != &batch) batch.changed = true;
        batch.next.push_back(look);
        now.batch = &batch;
    }
    m_Previous.swap(m_Current);

    orv::cRender* render = orv::g_pRender;
    bool drew = false;
    m_nSentTriangles = m_nTrimmedTriangles = 0;
    vec3 eye;
    float facing = 0.0f;
    const bool seen = m_bTrimming && render && !render->IsRenderTargetBound() && EyeFacing(*render, eye, facing);
    for (std::unique_ptr<cBatch>& b : m_Batches)
    {
        b->vertexCount = 0;
        if (b->changed || b->next.size() != b->members.size())
        {
            b->members.swap(b->next);
            Build(*b);
        }
        if (b->members.empty() || !render || !b->vertexBuffer || !b->indexBuffer) continue;
        if (!drew)
        {
            render->SetTransform(orv::cRender::e_World, mat4());
            drew = true;
        }
        SetMeshColor(b->colour.x, b->colour.y, b->colour.z);
        ApplyMaterial(b->material, b->frame);
        render->SetVertexBuffer(b->vertexBuffer);
        // The device culls the faces turned away (clockwise on the screen) only under this mode.
        d3d8gl::DWORD cull = d3d8gl::D3DCULL_NONE;
        const bool culled = seen && render->GetDevice() &&
                            render->GetDevice()->GetRenderState(d3d8gl::D3DRS_CULLMODE, &cull) == d3d8gl::D3D_OK &&
                            cull == d3d8gl::D3DCULL_CW;
        if (culled && (!b->trimmed || b->facing != facing || eye.x < b->eyeLow.x || eye.y < b->eyeLow.y ||
                       eye.z < b->eyeLow.z || eye.x > b->eyeHigh.x || eye.y > b->eyeHigh.y || eye.z > b->eyeHigh.z))
            Trim(*b, eye, facing);
        if (!b->indexBuffer) continue;
        const size_t count = culled ? b->frontIndices : b->indices.size();
        render->SetIndexBuffer(b->indexBuffer, 0);
        render->DrawPrimitives(orv::cRender::e_TriangleList, 0, static_cast<unsigned>(count / 3),
                               static_cast<unsigned>(culled ? b->frontVertices : b->vertices.size()));
        m_nSentTriangles += static_cast<unsigned>(count / 3);
        m_nTrimmedTriangles += static_cast<unsigned>((b->indices.size() - count) / 3);
        ++m_nDraws;
        b->drawn = true;
    }
    if (drew) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The caller's walk meets the drawn bricks in its own order.
    for (const cLook& look : m_Previous)
        if (look.batch && look.batch->drawn) m_Drawn.push_back(look.object);
}

void cBrickBatches::Room(const cMaterial* material, size_t& vertices, size_t& indices) const
{
    vertices = indices = 0;
    for (const cLook& look : m_Previous)
        if (look.material == material || static_cast<const cBrick*>(look.object)->HasStageMaterial(material))
            for (const cMesh::cSurface& s : look.mesh->m_Surfaces)
                if (s.HasGeometry())
                {
                    vertices += s.m_Vertices.size();
                    indices += s.m_Indices.size();
                }
    vertices = std::min(vertices, c_MaxVertices);
    indices = std::min(indices, c_MaxVertices * 3);
}

void cBrickBatches::Build(cBatch& b)
{
    ++m_nBuilds;
    b.vertices.clear();
    b.indices.clear();
    size_t vertexCount = 0, indexCount = 0;
    for (const cLook& look : b.members)
        for (const cMesh::cSurface& s : look.mesh->m_Surfaces)
            if (s.HasGeometry())
            {
                vertexCount += s.m_Vertices.size();
                indexCount += s.m_Indices.size();
            }
    // A batch that must grow takes room at once for every brick of its material: bricks move between
    // the batches of their stages and colours as they are hit, and growing step by step would
    // allocate now and then all through the level.
    size_t vertexRoom = vertexCount, indexRoom = indexCount;
    if (vertexCount > b.vertices.capacity() || indexCount > b.indices.capacity() ||
        vertexCount * sizeof(cMesh::cVertex) > b.vertexCapacity || indexCount * sizeof(uint16_t) > b.indexCapacity)
    {
        Room(b.material, vertexRoom, indexRoom);
        vertexRoom = std::max(vertexRoom, vertexCount);
        indexRoom = std::max(indexRoom, indexCount);
        b.vertices.reserve(vertexRoom);
        b.indices.reserve(indexRoom);
        // Trim's scratch too: its vertices swap with the batch's.
        b.reordered.reserve(vertexRoom);
        b.remap.reserve(vertexRoom);
        b.order.reserve(vertexRoom);
        b.away.reserve(indexRoom);
    }
    for (const cLook& look : b.members)
        for (const cMesh::cSurface& s : look.mesh->m_Surfaces)
        {
            if (!s.HasGeometry()) continue;
            const mat4 place = s.m_Frames.empty() ? look.world : s.m_Frames[0] * look.world;
            mat4 inverse = place;
            inverse.Invert();
            const size_t base = b.vertices.size();
            for (const cMesh::cVertex& v : s.m_Vertices)
            {
                cMesh::cVertex out = v;
                out.vPosition = TransformCoord(v.vPosition, place);
                out.vNormal = TurnNormal(v.vNormal, inverse);
                b.vertices.push_back(out);
            }
            for (uint16_t i : s.m_Indices)
                b.indices.push_back(static_cast<uint16_t>(base + i));
        }
    b.trimmed = false;
    b.frontIndices = b.indices.size();
    b.frontVertices = b.vertices.size();
    b.centre = vec3(0, 0, 0);
    for (const cMesh::cVertex& v : b.vertices)
        b.centre = b.centre + v.vPosition;
    if (!b.vertices.empty()) b.centre = b.centre * (1.0f / static_cast<float>(b.vertices.size()));
    orv::cRender* render = orv::g_pRender;
    if (!render || b.members.empty()) return;
    const unsigned vertexBytes = static_cast<unsigned>(b.vertices.size() * sizeof(cMesh::cVertex));
    const unsigned indexBytes = static_cast<unsigned>(b.indices.size() * sizeof(uint16_t));
    // Made with the room above, so bricks coming to it do not make new buffers each time.
    if (vertexBytes > b.vertexCapacity || !b.vertexBuffer)
    {
        render->DeleteBuffer(b.vertexBuffer);
        b.vertexCapacity = static_cast<unsigned>(std::max(vertexRoom * sizeof(cMesh::cVertex), size_t(vertexBytes)));
        b.vertexBuffer = render->CreateVertexBuffer(b.vertexCapacity);
    }
    if (indexBytes > b.indexCapacity || !b.indexBuffer)
    {
        render->DeleteBuffer(b.indexBuffer);
        b.indexCapacity = static_cast<unsigned>(std::max(indexRoom * sizeof(uint16_t), size_t(indexBytes)));
        b.indexBuffer = render->CreateIndexBuffer(b.indexCapacity);
    }
    if (!b.vertexBuffer->Write(0, b.vertices.data(), vertexBytes) ||
        !b.indexBuffer->Write(0, b.indices.data(), indexBytes))
        b.ReleaseBuffers(); // drawn one by one until the next change
}

void cBrickBatches::Trim(cBatch& b, const vec3& eye, float facing)
{
    const vec3 span = eye - b.centre;
    const float room = c_fEyeRoom * std::sqrt(Dot(span, span));
    b.eyeLow = eye - vec3(room, room, room);
    b.eyeHigh = eye + vec3(room, room, room);
    b.facing = facing;
    b.trimmed = true;
    // A triangle goes last when it turns clockwise on the screen (negative area, y up) for every eye
    // of the box: the device culls it there.
    b.away.clear();
    size_t front = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3)
    {
        const vec3& p0 = b.vertices[b.indices[i]].vPosition;
        const vec3 n = Cross(b.vertices[b.indices[i + 1]].vPosition - p0, b.vertices[b.indices[i + 2]].vPosition - p0) *
                       -facing;
        // The least of Dot(n, e - p0) over the eyes of the box: above 0, every eye sees it clockwise.
        const float least = n.x * (n.x > 0 ? b.eyeLow.x : b.eyeHigh.x) + n.y * (n.y > 0 ? b.eyeLow.y : b.eyeHigh.y) +
                            n.z * (n.z > 0 ? b.eyeLow.z : b.eyeHigh.z) - Dot(n, p0);
        if (least > 0.0f)
            b.away.insert(b.away.end(), b.indices.begin() + static_cast<std::ptrdiff_t>(i),
                          b.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        else
        {
            for (size_t k = 0; k < 3; ++k)
                b.indices[front + k] = b.indices[i + k];
            front += 3;
        }
    }
    std::copy(b.away.begin(), b.away.end(), b.indices.begin() + static_cast<std::ptrdiff_t>(front));
    b.frontIndices = front;
    // The vertices in the order the triangles first use them, so that the draw's vertex range ends
    // with the last one a drawn triangle uses.
    constexpr uint16_t unused = 0xFFFF;
    b.remap.assign(b.vertices.size(), unused);
    b.order.clear();
    for (size_t i = 0; i < b.indices.size(); ++i)
    {
        if (i == front) b.frontVertices = b.order.size();
        uint16_t& to = b.remap[b.indices[i]];
        if (to == unused)
        {
            to = static_cast<uint16_t>(b.order.size());
            b.order.push_back(b.indices[i]);
        }
        b.indices[i] = to;
    }
    if (front == b.indices.size()) b.frontVertices = b.order.size();
    b.reordered.clear();
    for (uint16_t from : b.order)
        b.reordered.push_back(b.vertices[from]);
    for (size_t v = 0; v < b.vertices.size(); ++v)
        if (b.remap[v] == unused) b.reordered.push_back(b.vertices[v]); // used by no triangle
    b.vertices.swap(b.reordered);
    if (b.vertexBuffer && b.indexBuffer &&
        !(b.vertexBuffer->Write(0, b.vertices.data(), static_cast<unsigned>(b.vertices.size() * sizeof(cMesh::cVertex))) &&
          b.indexBuffer->Write(0, b.indices.data(), static_cast<unsigned>(b.indices.size() * sizeof(uint16_t)))))
        b.ReleaseBuffers();
}
