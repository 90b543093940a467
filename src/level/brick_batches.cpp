#include "level/brick_batches.h"

#include <algorithm>

#include "graphics/mesh_draw.h"
#include "graphics/render.h"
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

} // namespace

struct cBrickBatches::cBatch
{
    const cMaterial* material = nullptr;
    int frame = 0;
    vec3 colour;
    std::vector<cLook> members, next; // drawn last frame; gathered this frame
    bool drawn = false;               // by this frame's Draw
    size_t vertexCount = 0;
    std::vector<cMesh::cVertex> vertices;
    std::vector<uint16_t> indices;
    orv::cRender::cBuffer* vertexBuffer = nullptr;
    orv::cRender::cBuffer* indexBuffer = nullptr;
    unsigned vertexCapacity = 0, indexCapacity = 0; // bytes of the buffers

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
    for (const cMesh::cSurface& s : mesh->m_Surfaces)
    {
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
        cursor = k + 1;
        if (!(m_Previous[k] == look)) continue;
        m_Current.back().still = m_Previous[k].still + 1;
        if (m_Current.back().still < e_SettleFrames) continue;
        cBatch& batch = BatchFor(look);
        size_t vertices = 0;
        for (const cMesh::cSurface& s : look.mesh->m_Surfaces)
            vertices += s.m_Vertices.size();
        if (batch.vertexCount + vertices > c_MaxVertices) continue;
        batch.vertexCount += vertices;
        batch.next.push_back(look);
        m_Current.back().batch = &batch;
    }
    m_Previous.swap(m_Current);

    orv::cRender* render = orv::g_pRender;
    bool drew = false;
    for (std::unique_ptr<cBatch>& b : m_Batches)
    {
        b->vertexCount = 0;
        if (b->next != b->members)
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
        render->SetIndexBuffer(b->indexBuffer, 0);
        render->DrawPrimitives(orv::cRender::e_TriangleList, 0, static_cast<unsigned>(b->indices.size() / 3),
                               static_cast<unsigned>(b->vertices.size()));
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
