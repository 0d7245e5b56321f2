// Registration of the framework's own resources (framework.rc). The build
// embeds them in the framework library; since a static library's registrar
// object is linked only when referenced, the framework's start-up calls this
// once before it loads any string. Calling it again does nothing.
#pragma once

void registerResources_platform_framework();
