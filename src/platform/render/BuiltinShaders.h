// The renderer's GLSL sources, written in the subset shared by GLSL 3.30 core and GLSL ES 3.00.
#pragma once

namespace moto::shaders {

// Each source starts after the #version line, which the renderer chooses for the context.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kGradeVertex;
extern const char* const kGradeFragment;

}  // namespace moto::shaders
