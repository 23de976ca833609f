#pragma once
// GLSL sources of the OpenGL backend (3.3 core).
namespace lc::gl::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;  // w of the three: the rim light's colour
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
layout(location = 12) in vec4 aColor;  // per vertex; white unless the renderer sets colours
uniform mat4 uViewProjection;
out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
// The same over a whole instance: not interpolated (a software rasteriser pays for each one).
flat out vec4 vEmission;
flat out vec3 vRim;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vPosition = world.xyz;
  vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
  vRim = vec3(iNormal0.w, iNormal1.w, iNormal2.w);
  vUv = aUv;
  vColor = iColor * aColor;
  vEmission = iEmission;
  gl_Position = uViewProjection * world;
}
)";

// SOFTWARE_SHADING (defined under a software rasteriser, with SOFTWARE_POINT_LIGHTS): diffuse
// light only, no highlights, and the first SOFTWARE_POINT_LIGHTS point lights (the nearest).
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vEmission;
flat in vec3 vRim;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec2 uFogRange;
uniform vec3 uFogColor;
out vec4 fragColor;

vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
  float ndl = dot(n, l);
#ifdef SOFTWARE_SHADING
  return radiance * (albedo * max(ndl, 0.0));
#else
  if (ndl <= 0.0) return vec3(0.0);
  vec3 h = normalize(l + v);
  // A highlight of power 32 by squaring: pow() costs a great deal on software renderers.
  float spec = max(dot(n, h), 0.0);
  spec *= spec;
  spec *= spec;
  spec *= spec;
  spec *= spec;
  spec *= spec * 0.35;
  return radiance * (albedo * ndl + spec);
#endif
}

void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 color;
  if (vEmission.w > 0.5) {
    color = base.rgb;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vPosition);
    // A little light from below keeps shadowed sides from going flat black.
    float hemi = 0.75 + 0.25 * n.y;
    color = base.rgb * uAmbient * hemi;
    color += Shade(base.rgb, n, v, -uLightDirection, uLightColor);
#ifdef SOFTWARE_SHADING
    // A loop of known length, unrolled, without a branch per pixel: a software rasteriser runs
    // many pixels in lock-step, and the lights past uPointCount are black.
    for (int i = 0; i < SOFTWARE_POINT_LIGHTS; ++i) {
      vec3 d = uPointPositionRange[i].xyz - vPosition;
      float dist2 = dot(d, d);
      float r = uPointPositionRange[i].w;
      float k = clamp(1.0 - dist2 / max(r * r, 1e-6), 0.0, 1.0);
      color += Shade(base.rgb, n, v, d * inversesqrt(max(dist2, 1e-8)), uPointColor[i] * k * k);
    }
#else
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPositionRange[i].xyz - vPosition;
      float dist = length(d);
      float k = clamp(1.0 - (dist * dist) / (uPointPositionRange[i].w * uPointPositionRange[i].w),
                      0.0, 1.0);
      if (k <= 0.0) continue;
      color += Shade(base.rgb, n, v, d / max(dist, 1e-4), uPointColor[i] * k * k);
    }
#endif
    float edge = 1.0 - max(dot(n, v), 0.0);
    color += vRim * (edge * edge);
  }
  color += vEmission.rgb;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(uCameraPosition - vPosition) - uFogRange.x) /
                    (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Positions must already be in world space, as no model matrix is applied.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Builds a square facing the camera from its right and up vectors. Size is the full side length:
// corner (0.5, -0.5) with size 2 moves one unit right and one down, and its texture coordinate is
// (1, 0).
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 p = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
  vUv = aCorner + 0.5;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The texture is tinted by multiplication, so the plain white texture shows the particle colour
// itself.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3). The parts outside the screen are
// clipped, and vUv runs from 0 to 1 over what remains.
inline constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// SOFTWARE_SHADING: half the taps (a software rasteriser pays for each one).
inline constexpr const char* kFocusBlurFragment = R"(#version 330 core
#ifdef SOFTWARE_SHADING
#define TAPS 8
#else
#define TAPS 16
#endif
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // 1 / size in pixels
uniform float uIntensity;
out vec4 fragColor;
void main() {
  vec2 c = vUv - 0.5;
  float aspect = uTexel.y / uTexel.x;
  // 0 in the middle of the screen, 1 in its corners.
  float dist = length(vec2(c.x * aspect, c.y)) / length(vec2(0.5 * aspect, 0.5));
  float amount = uIntensity * smoothstep(0.15, 0.85, dist);
  // The blur's radius is a share of the screen height, so it looks the same at any size.
  vec2 radius = amount * 0.018 * vec2(1.0 / aspect, 1.0);
  vec3 sum = texture(uScene, vUv).rgb;
  // Taps on a golden-angle spiral, pulled a little toward the centre like a zoom.
  for (int i = 1; i < TAPS; ++i) {
    float r = sqrt(float(i) / float(TAPS - 1));
    float a = float(i) * 2.39996;
    vec2 offset = vec2(cos(a), sin(a)) * r * radius - c * amount * 0.03 * r;
    sum += texture(uScene, vUv + offset).rgb;
  }
  vec3 color = sum / float(TAPS);
  color *= 1.0 - uIntensity * 0.45 * dist * dist;
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace lc::gl::shaders
