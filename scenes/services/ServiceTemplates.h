// The framework services' packaged resources: the busy indicator "KXHourGlassCanvas", the self-promotion ad
// "SelfAdTemplate", the font "DroidSansFallbackFull" and the settings file "KXSettings".
#pragma once

namespace engine {
class Resources;
}

namespace scenes {

void RegisterServiceTemplates(engine::Resources& res);
// The packaged KXSettings.xml: every element the framework reads, empty.
const char* PackagedSettings();

}  // namespace scenes
