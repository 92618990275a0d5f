#include "database/MaterialMarkup.h"

#include "base/FormatText.h"
#include "toolkit/VMAlphaProperty.h"
#include "toolkit/VMMaterialProperty.h"
#include "toolkit/VMTextureProperty.h"

#include <string>

namespace vx {

namespace {

enum class Effect { Specular, Diffuse, TransparentObjects, TexturedPhong, Textured, Envmap };

const char* OpeningText(Effect effect)
{
    switch (effect) {
    case Effect::Specular:
        return "<Material effect='Specular'>";
    case Effect::Diffuse:
        return "<Material effect='Diffuse'>";
    case Effect::TransparentObjects:
        return "<Material effect='TransparentObjects'>";
    case Effect::TexturedPhong:
        return "<Material effect='TexturedPhong'>";
    case Effect::Textured:
        return "<Material effect='Textured'>";
    case Effect::Envmap:
        break;
    }
    return "<Material effect='Envmap'>";
}

std::string ColourElement(MarkupBuild& build, const char* name, const VMColor& c)
{
    build.CheckFinite(c.r);
    build.CheckFinite(c.g);
    build.CheckFinite(c.b);
    return FormatText("<Color name=\"%s\"><R>%f</R><G>%f</G><B>%f</B></Color>", name,
        static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b));
}

std::string FloatElement(MarkupBuild& build, const char* name, double value)
{
    build.CheckFinite(value);
    return std::string("<Float name='") + name + "'>" + FormatFloat(value) + "</Float>";
}

// One Texture element per stage whose texture has a stored name (build.nameTexture); stages
// without one are left out.
std::string TextureElements(MarkupBuild& build, const VMTextureProperty& tp)
{
    std::string text;
    for (int i = 0; i < tp.SlotCount(); ++i) {
        const VMTextureStage* stage = tp.Stage(i);
        if (!stage || !stage->texture)
            continue;
        const std::string name = build.nameTexture(*stage->texture);
        if (name.empty())
            continue;
        text += FormatText("<Texture name='Texture%ld@Name'>", static_cast<long>(i));
        text += EscapeModelText(name);
        text += "</Texture>";
    }
    return text;
}

bool StageHoldsTexture(const VMTextureProperty* tp, int slot)
{
    const VMTextureStage* stage = tp ? tp->Stage(slot) : nullptr;
    return stage && stage->texture;
}

Effect PlainEffect(const VMMaterialProperty* mp)
{
    return mp && mp->UseSpecular ? Effect::Specular : Effect::Diffuse;
}

Effect ChooseEffect(unsigned slots, const VMMaterialProperty* mp, const VMTextureProperty* tp)
{
    if (slots == 0)
        return PlainEffect(mp);
    if (slots == 1)
        return mp && mp->UseSpecular ? Effect::TexturedPhong : Effect::Textured;
    if (slots == 256 || slots == 257)
        return Effect::Envmap;
    if (StageHoldsTexture(tp, VMTextureProperty::ENVIRONMENT_SLOT))
        return Effect::Envmap;
    if (StageHoldsTexture(tp, 0) || StageHoldsTexture(tp, 1))
        return Effect::Textured;
    return PlainEffect(mp);
}

} // namespace

std::string BuildMaterialMarkup(MarkupBuild& build, const VMRenderState& state, const VMVertexData* vd)
{
    const VMMaterialProperty* mp = state.Find<VMMaterialProperty>();
    const VMAlphaProperty* ap = state.Find<VMAlphaProperty>();
    const VMTextureProperty* tp = state.Find<VMTextureProperty>();
    unsigned slots = 0;
    if (tp) {
        for (int i = 0; i <= 9; ++i)
            if (tp->Stage(i))
                slots |= 1u << i;
        if (!vd)
            return {};
    }
    const VMMaterialProperty defaults;
    const VMMaterialProperty& m = mp ? *mp : defaults;
    const Effect effect = ap || m.UseAlpha ? Effect::TransparentObjects : ChooseEffect(slots, mp, tp);
    std::string text = OpeningText(effect);
    switch (effect) {
    case Effect::Specular:
    case Effect::Diffuse:
    case Effect::TransparentObjects:
        text += ColourElement(build, "Color", m.Diffuse);
        if (effect == Effect::TransparentObjects)
            text += FloatElement(build, "Alpha", ap ? ap->alpha : m.Alpha);
        if (m.UseEmissive)
            text += ColourElement(build, "Emissive", m.Emissive);
        if (m.UseSpecular)
            text += ColourElement(build, "Specular", m.Specular);
        if (effect == Effect::TransparentObjects && tp)
            text += TextureElements(build, *tp);
        break;
    case Effect::TexturedPhong:
        if (m.UseAmbient)
            text += ColourElement(build, "Ambient", m.Ambient);
        if (m.UseDiffuse)
            text += ColourElement(build, "Diffuse", m.Diffuse);
        if (m.UseEmissive)
            text += ColourElement(build, "Emissive", m.Emissive);
        text += ColourElement(build, "Specular", m.Specular);
        text += FloatElement(build, "Power", m.Power);
        text += TextureElements(build, *tp);
        break;
    case Effect::Textured:
    case Effect::Envmap:
        // A specular material reaching this block is written without its specular colour.
        if (mp) {
            if (mp->UseAmbient)
                text += ColourElement(build, "Ambient", mp->Ambient);
            if (mp->UseDiffuse)
                text += ColourElement(build, "Diffuse", mp->Diffuse);
            if (mp->UseEmissive)
                text += ColourElement(build, "Emissive", mp->Emissive);
        }
        text += TextureElements(build, *tp);
        break;
    }
    return text + "</Material>";
}

} // namespace vx
