// A tiny ray-cast renderer of shaded solids, used to draw sprites, faces
// and portraits from simple 3D parts.
//
// A Scene is a list of primitives (spheres, ellipsoids, boxes, frustums and
// chains of spheres for limbs) in world units, each with a material. A
// Camera looks at it either orthographically (sprites: one world unit is
// one texel, so all eight views of a figure keep its size) or in perspective
// (the player's weapons, seen from behind). RenderScene casts one ray per
// pixel against the primitives whose screen bounds cover it, keeps the
// nearest hit and lights it with a fixed key light from the upper left.
//
// World axes: x to the right, y up, z away from the viewer (a figure at yaw
// 0 faces the viewer, i.e. looks along -z).
#pragma once

#include <functional>
#include <vector>

#include "mkdata/art/raster.h"

namespace stock::art {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalize(Vec3 a);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// Rotations of a vector about the world axes, in degrees: RotateX by +90
// turns +z into +y, RotateY by +90 turns +z into +x, RotateZ by +90 turns
// +x into +y.
Vec3 RotateX(Vec3 v, float degrees);
Vec3 RotateY(Vec3 v, float degrees);
Vec3 RotateZ(Vec3 v, float degrees);
// Rotation of v about an arbitrary unit axis.
Vec3 RotateAxis(Vec3 v, Vec3 axis, float degrees);

// Surface description. `pattern`, when set, gives the base colour at a
// world point (wood grain, stripes, blood); `emissive` parts ignore the
// light (flames, lamps, muzzle flashes).
struct Material {
    Material() = default;
    Material(Rgb c, float gloss = 0, float shine = 12, bool glows = false)
        : color(c), specular(gloss), shininess(shine), emissive(glows) {}
    Rgb color;
    float specular = 0.0f;
    float shininess = 12.0f;
    bool emissive = false;
    std::function<Rgb(Vec3 point, Vec3 normal)> pattern;
};

// An orthonormal frame: the primitive's own axes in world space.
struct Frame {
    Vec3 u{1, 0, 0}, v{0, 1, 0}, w{0, 0, 1};
};
Frame FrameFromAxis(Vec3 axis);            // w along the axis
Frame RotatedFrame(float yaw, float pitch, float roll);  // degrees, applied roll, pitch, yaw

struct Solid {
    enum class Kind { sphere, ellipsoid, box, frustum } kind = Kind::sphere;
    Vec3 center;
    Frame frame;
    Vec3 size;  // radii (ellipsoid), half sizes (box); sphere: x; frustum: x = radius at -w end,
                // y = radius at +w end, z = half length along w
    int material = 0;
    float bound = 0;  // radius of a sphere around center that holds the solid
};

class Scene {
public:
    int AddMaterial(const Material& m);
    void Sphere(Vec3 center, float radius, int material);
    void Ellipsoid(Vec3 center, const Frame& frame, Vec3 radii, int material);
    void Box(Vec3 center, const Frame& frame, Vec3 halfSize, int material);
    // A frustum (a cylinder when the radii match) from a to b.
    void Frustum(Vec3 a, Vec3 b, float radiusA, float radiusB, int material);
    // A rounded limb: spheres swept from a to b with the radius going from
    // radiusA to radiusB.
    void Limb(Vec3 a, Vec3 b, float radiusA, float radiusB, int material);
    // A surface of revolution about the vertical through `base`: (height,
    // radius) pairs from the bottom up, joined by frustums.
    void Lathe(Vec3 base, const std::vector<std::pair<float, float>>& profile, int material);
    // Moves every solid added since `first` by the offset.
    void Translate(std::size_t first, Vec3 offset);
    // Scales every solid added since `first` about the pivot.
    void Enlarge(std::size_t first, Vec3 pivot, float factor);
    // Turns every solid added since `first` about the pivot.
    void Rotate(std::size_t first, Vec3 pivot, Vec3 axis, float degrees);
    std::size_t Count() const { return solids_.size(); }
    const std::vector<Solid>& solids() const { return solids_; }
    const std::vector<Material>& materials() const { return materials_; }
    // The lowest point of the solids added since `first` (y), approximately.
    float LowestPoint(std::size_t first) const;
    // The middle of the horizontal (x) extent of the solids added since `first`.
    float MiddleX(std::size_t first) const;

private:
    std::vector<Solid> solids_;
    std::vector<Material> materials_;
};

struct Camera {
    float yaw = 0;    // degrees; the scene turns by -yaw, so a figure at yaw 45 shows its left side
    float pitch = 0;  // degrees; positive looks down on the scene
    float scale = 1;  // pixels per world unit
    float originX = 64, originY = 127;  // pixel where the world origin lands
    bool perspective = false;
    Vec3 eye;            // perspective only: eye position in world space
    float focal = 100;   // perspective only: focal length in pixels
    float ambient = 0.34f;
    float lightScale = 1.0f;
};

// Renders into the canvas (which keeps what was drawn before it where the
// scene does not cover it, and is depth-tested against it).
void RenderScene(const Scene& scene, const Camera& camera, Canvas& canvas);

}  // namespace stock::art
