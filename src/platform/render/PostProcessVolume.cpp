/*
 * Describes the volume as two nested records, each effect listing its own settings.
 */
#include "render/PostProcessVolume.h"

#include "reflect/Reflection.h"

namespace platform {

void AmbientOcclusionSettings::Describe(TypeBuilder<AmbientOcclusionSettings>& t) {
    t.Field("enabled", &AmbientOcclusionSettings::enabled);
    t.Field("quality", &AmbientOcclusionSettings::quality);
    // Zero is accepted; a negative intensity is a load error.
    t.Field("intensity", &AmbientOcclusionSettings::intensity, FieldBound::NotNegative);
}

void ColorGradingSettings::Describe(TypeBuilder<ColorGradingSettings>& t) {
    t.Field("enabled", &ColorGradingSettings::enabled);
    t.Field("lookupTable", &ColorGradingSettings::lookupTable);
}

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& t) {
    // Having its own Describe makes the struct a Record field; without one FieldTypeOf would not
    // compile.
    t.Field("ambientOcclusion", &PostProcessVolume::ambientOcclusion);
    t.Field("colorGrading", &PostProcessVolume::colorGrading);
}

}  // namespace platform
