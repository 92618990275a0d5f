#include "database/ModelDescription.h"

#include "database/BufferNames.h"
#include "database/MaterialMarkup.h"

#include "base/Assert.h"
#include "base/DebugOutput.h"
#include "base/FormatText.h"
#include "base/Placement.h"
#include "base/Transform.h"
#include "toolkit/VMTexture.h"

#include <map>
#include <vector>

namespace vx {

namespace {

// The index buffer number (1-based) of each pair; 0 for a pair without vertex data or indices.
std::vector<int32_t> AppendIndexBuffers(ZR::Model& model, bool singleObjectActive, std::string& text)
{
    const uint32_t count = model.pairs.Count();
    std::vector<int32_t> numbers(count, 0);
    EarlierIndexLists lists;
    EarlierNames names(true);
    int32_t ib = 0;
    for (uint32_t i = 0; i < count; ++i) {
        ZR::ModelPair& p = model.pairs[i];
        if (!p.vd)
            continue;
        // Only an index list can be shared: pairs without one have nothing to look up. An earlier
        // pair may hold the very same vertex data (one mesh placed twice in a merged object): its
        // index buffer serves this pair as well.
        const int64_t first = HasIndexList(*p.vd) ? lists.FindFirst(model, *p.vd) : -1;
        if (first >= 0) {
            const auto j = static_cast<uint32_t>(first);
            ZR::ModelPair& q = model.pairs[j];
            numbers[i] = numbers[j];
            // The earlier pair's buffer serves this pair too; the shared vertex data keeps its list.
            if (numbers[i] != 0)
                p.indexFile = q.indexFile;
        }
        if (numbers[i] == 0 && HasIndexList(*p.vd)) {
            numbers[i] = ++ib;
            if (p.indexFile.IsEmpty())
                p.indexFile.Assign(
                    DistinctName(names, *p.vd, IndexFileName(*p.vd, ib, singleObjectActive)).c_str());
            text += FormatText("<IndexBuffer count='%i' file='", p.vd->indexCount);
            text += EscapeModelText(p.indexFile.c_str()) + "'/>";
        }
        p.vd->Tag = numbers[i];
        lists.Add(i, *p.vd);
        names.Add(p);
    }
    return numbers;
}

// The VertexBuffer element of pair n (which has vertex data); names its vertex file when it has
// none, distinct from the names of the earlier pairs recorded in earlier.
std::string FormatVertexBuffer(MarkupBuild& build, const ModelDescriptionOptions& options, ZR::Model& model,
    uint32_t n, const EarlierNames& earlier)
{
    ZR::ModelPair& p = model.pairs[n];
    if (p.vertexFile.IsEmpty())
        p.vertexFile.Assign(DistinctName(
            earlier, *p.vd, VertexFileName(*p.vd, static_cast<long>(n), options.singleObjectActive))
                                .c_str());
    Vector3 pos;
    Vector3 rot;
    if (!p.transform.IsIdentity()) {
        const AnglePlacement placement
            = TransformToPlacement(p.transform.rows, p.transform.position).placement;
        pos = {placement.x, placement.y, placement.z};
        rot = {placement.azimuth, placement.elevation, placement.twist};
    }
    std::string text = FormatText("<VertexBuffer count='%i' items='%i' file='", p.vd->vertexCount,
        static_cast<int>(p.vd->VertexFormatCode()));
    text += EscapeModelText(p.vertexFile.c_str()) + "'";
    if (!IsNearZero(pos))
        text += FormatTriple(build, "posX", "posY", "posZ", pos);
    if (!IsNearZero(rot))
        text += FormatTriple(build, "rotAz", "rotEl", "rotTw", rot);
    if (!p.sourceBox.IsEmpty()) {
        const ZR::SourceBox& box = p.sourceBox;
        const float s = options.scaleFactor;
        const Vector3 c = (box.min + box.max) * 0.5f;
        const Vector3 t = ApplyTransform(p.transform.ToTransform(), Vector3 {c.x, c.z, c.y} * s);
        const Vector3 orgPos {t.x, t.z, t.y};
        const Vector3 size = (box.max - box.min) * s;
        if (!IsNearZero(orgPos))
            text += FormatTriple(build, "orgPosX", "orgPosY", "orgPosZ", orgPos);
        if (!IsNearZero(rot))
            text += FormatTriple(build, "orgRotAz", "orgRotEl", "orgRotTw", rot);
        if (!IsNearZero(size))
            text += FormatTriple(build, "dimX", "dimY", "dimZ", size);
    }
    return text + "/>";
}

} // namespace

std::string BuildModelDescription(
    ZR::Model& model, const ModelDescriptionOptions& options, const TextureNamer& nameTexture)
{
    MarkupBuild build {nameTexture};
    const uint32_t count = model.pairs.Count();
    if (count == 0)
        return {};
    for (ZR::ModelPair& p : model.pairs)
        if (p.vd) {
            p.vd->Tag = 0;
            if (p.rs)
                p.rs->Tag = 0;
        }
    std::string text = "<model>";
    const std::vector<int32_t> indexBuffers = AppendIndexBuffers(model, options.singleObjectActive, text);
    EarlierNames vertexNames(false);
    for (uint32_t i = 0; i < count; ++i)
        if (model.pairs[i].vd) {
            text += FormatVertexBuffer(build, options, model, i, vertexNames);
            vertexNames.Add(model.pairs[i]);
        }
    // Materials, numbered locally: a render state shared by several pairs is written once.
    std::map<const VMRenderState*, int32_t> materials;
    int32_t m = 0;
    for (ZR::ModelPair& p : model.pairs) {
        if (!p.vd || !VX_ASSERT_TEXT(p.rs, "p.rs") || materials.count(p.rs.Get()) != 0)
            continue;
        const std::string block = BuildMaterialMarkup(build, *p.rs, p.vd.Get());
        materials[p.rs.Get()] = block.empty() ? 0 : ++m;
        p.rs->Tag = materials[p.rs.Get()];
        text += block;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const ZR::ModelPair& p = model.pairs[i];
        if (!p.vd)
            continue;
        const int32_t material = p.rs ? materials[p.rs.Get()] : 0;
        if (indexBuffers[i] != 0)
            text += FormatText("<Subset type='%i' indexbuffer='%i' vertexbuffer='%i' material='%i' />",
                p.vd->primitiveType, indexBuffers[i] - 1, static_cast<int>(i), material - 1);
        else
            text += FormatText("<Subset type='%i' vertexbuffer='%i' material='%i' />", p.vd->primitiveType,
                static_cast<int>(i), material - 1);
    }
    if (build.nonFiniteSeen) {
        // Nothing non-finite reaches the database: the model is left without description.
        WriteDebugOutput("Model description not written: a placement, size or colour is not finite\r\n");
        return {};
    }
    return text + "</model>";
}

std::string NameTextureAsRecorded(VMTexture& texture)
{
    return texture.name.c_str();
}

} // namespace vx
