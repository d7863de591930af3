// The ray-cast solid renderer: see solids.h. No state beyond the scenes the
// callers build. Callers: the sprite, face and portrait generators.
#include "mkdata/art/solids.h"

#include <algorithm>
#include <cmath>

namespace stock::art {

namespace {
constexpr float kPi = 3.14159265358979f;
float Radians(float degrees) { return degrees * kPi / 180.0f; }
}  // namespace

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A vector no longer than 1e-12 has no usable direction and becomes straight up, so nothing is
// divided by zero and the result is still a unit vector.
Vec3 Normalize(Vec3 a) {
    float l = Length(a);
    return l > 1e-12f ? a * (1.0f / l) : Vec3{0, 1, 0};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 RotateX(Vec3 v, float degrees) {
    float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}
Vec3 RotateY(Vec3 v, float degrees) {
    float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
Vec3 RotateZ(Vec3 v, float degrees) {
    float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Rodrigues' formula: the part of v across the axis turns, the part along it stays. The axis may
// have any length, since it is normalized first. About y and z it turns the same way as RotateY
// and RotateZ; about x, +90 takes +z to -y, the reverse of RotateX.
Vec3 RotateAxis(Vec3 v, Vec3 axis, float degrees) {
    Vec3 k = Normalize(axis);
    float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}

Frame FrameFromAxis(Vec3 axis) {
    Frame f;
    f.w = Normalize(axis);
    // The helper must not be nearly parallel to w, or the cross product would have almost no
    // length. Steep axes therefore use x instead of y: for w = (0, 1, 0) this gives u = (0, 0, 1)
    // and v = (1, 0, 0).
    Vec3 helper = std::fabs(f.w.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    f.u = Normalize(Cross(helper, f.w));
    f.v = Cross(f.w, f.u);
    return f;
}

Frame RotatedFrame(float yaw, float pitch, float roll) {
    auto turn = [&](Vec3 a) { return RotateY(RotateX(RotateZ(a, roll), pitch), yaw); };
    Frame f;
    f.u = turn({1, 0, 0});
    f.v = turn({0, 1, 0});
    f.w = turn({0, 0, 1});
    return f;
}

// ---- scenes ----------------------------------------------------------------

int Scene::AddMaterial(const Material& m) {
    materials_.push_back(m);
    // Solids store this index and RenderScene looks the material up with it, so it is valid only
    // within the scene that returned it.
    return int(materials_.size()) - 1;
}

void Scene::Sphere(Vec3 center, float radius, int material) {
    Solid s;
    s.kind = Solid::Kind::sphere;
    s.center = center;
    s.size = {radius, radius, radius};
    s.material = material;
    s.bound = radius;
    solids_.push_back(s);
}

void Scene::Ellipsoid(Vec3 center, const Frame& frame, Vec3 radii, int material) {
    Solid s;
    s.kind = Solid::Kind::ellipsoid;
    s.center = center;
    s.frame = frame;
    s.size = radii;
    s.material = material;
    s.bound = std::max({radii.x, radii.y, radii.z});
    solids_.push_back(s);
}

void Scene::Box(Vec3 center, const Frame& frame, Vec3 halfSize, int material) {
    Solid s;
    s.kind = Solid::Kind::box;
    s.center = center;
    s.frame = frame;
    s.size = halfSize;
    s.material = material;
    s.bound = Length(halfSize);
    solids_.push_back(s);
}

void Scene::Frustum(Vec3 a, Vec3 b, float radiusA, float radiusB, int material) {
    float length = Length(b - a);
    // Ends closer than 1e-4 give no axis, and HitFrustum divides by the length. Lathe relies on
    // this too: two profile points at the same height add no solid, and the end discs of the
    // neighbouring frustums form the step.
    if (length < 1e-4f) return;
    Solid s;
    s.kind = Solid::Kind::frustum;
    s.center = Lerp(a, b, 0.5f);
    s.frame = FrameFromAxis(b - a);
    s.size = {radiusA, radiusB, length / 2};
    s.material = material;
    // Distance from the middle to the rim of the wider end: length 6 with radii 4 and 2 gives
    // sqrt(9 + 16) = 5.
    s.bound = std::sqrt(length * length / 4 + std::max(radiusA, radiusB) * std::max(radiusA, radiusB));
    solids_.push_back(s);
}

void Scene::Limb(Vec3 a, Vec3 b, float radiusA, float radiusB, int material) {
    float length = Length(b - a);
    // Spheres sit 0.3 of the smaller radius apart so that they merge into a smooth limb, but never
    // closer than 0.25 to limit their number. Radius 2 over length 10 gives a step of 0.6, 17
    // steps and 18 spheres.
    float step = std::max(0.25f, 0.3f * std::min(radiusA, radiusB));
    int count = std::max(1, int(std::ceil(length / step)));
    for (int i = 0; i <= count; ++i) {
        float t = float(i) / count;
        Sphere(Lerp(a, b, t), radiusA + (radiusB - radiusA) * t, material);
    }
}

void Scene::Lathe(Vec3 base, const std::vector<std::pair<float, float>>& profile, int material) {
    // Writing i + 1 on the left keeps the unsigned test right for an empty profile, where size() -
    // 1 would wrap around.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec3 a = base + Vec3{0, profile[i].first, 0};
        Vec3 b = base + Vec3{0, profile[i + 1].first, 0};
        Frustum(a, b, profile[i].second, profile[i + 1].second, material);
    }
}

void Scene::Translate(std::size_t first, Vec3 offset) {
    for (std::size_t i = first; i < solids_.size(); ++i) solids_[i].center = solids_[i].center + offset;
}

void Scene::Enlarge(std::size_t first, Vec3 pivot, float factor) {
    for (std::size_t i = first; i < solids_.size(); ++i) {
        Solid& s = solids_[i];
        s.center = pivot + (s.center - pivot) * factor;
        s.size = s.size * factor;
        // The bound has to grow with the size, because RenderScene tests only the pixels inside
        // it.
        s.bound *= factor;
    }
}

void Scene::Rotate(std::size_t first, Vec3 pivot, Vec3 axis, float degrees) {
    for (std::size_t i = first; i < solids_.size(); ++i) {
        Solid& s = solids_[i];
        s.center = pivot + RotateAxis(s.center - pivot, axis, degrees);
        s.frame.u = RotateAxis(s.frame.u, axis, degrees);
        s.frame.v = RotateAxis(s.frame.v, axis, degrees);
        s.frame.w = RotateAxis(s.frame.w, axis, degrees);
    }
}

float Scene::LowestPoint(std::size_t first) const {
    float lowest = 1e30f;
    for (std::size_t i = first; i < solids_.size(); ++i) {
        const Solid& s = solids_[i];
        float extent = s.bound;
        switch (s.kind) {
            case Solid::Kind::sphere: extent = s.size.x; break;
            case Solid::Kind::ellipsoid:
                // Vertical reach of a tilted ellipsoid: each radius counts by how far its axis
                // leans towards y. With an upright frame this is just size.y.
                extent = std::sqrt(s.size.x * s.size.x * s.frame.u.y * s.frame.u.y +
                                   s.size.y * s.size.y * s.frame.v.y * s.frame.v.y +
                                   s.size.z * s.size.z * s.frame.w.y * s.frame.w.y);
                break;
            case Solid::Kind::box:
                extent = std::fabs(s.size.x * s.frame.u.y) + std::fabs(s.size.y * s.frame.v.y) +
                         std::fabs(s.size.z * s.frame.w.y);
                break;
            case Solid::Kind::frustum: {
                float r = std::max(s.size.x, s.size.y);
                // The half length along y plus the vertical reach of an end disc. The larger
                // radius is used for both ends, so a tilted cone may be reported lower than it is.
                // The max guards against w.y rounding to slightly more than 1.
                extent = std::fabs(s.size.z * s.frame.w.y) + r * std::sqrt(std::max(0.0f, 1 - s.frame.w.y * s.frame.w.y));
                break;
            }
        }
        lowest = std::min(lowest, s.center.y - extent);
    }
    return lowest;
}

float Scene::MiddleX(std::size_t first) const {
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t i = first; i < solids_.size(); ++i) {
        const Solid& s = solids_[i];
        // Solids other than spheres count as 0.8 of their bounding radius whatever their
        // orientation, so the middle is an estimate.
        float extent = s.kind == Solid::Kind::sphere ? s.size.x : s.bound * 0.8f;
        lo = std::min(lo, s.center.x - extent);
        hi = std::max(hi, s.center.x + extent);
    }
    // With no solids since `first`, lo stays above hi and the answer is 0.
    return lo <= hi ? (lo + hi) / 2 : 0.0f;
}

// ---- intersection ----------------------------------------------------------

namespace {

struct Hit {
    // Carries the limit in and the result out: the Hit functions accept only a t between 0 and
    // this value, and leave the struct untouched on a miss.
    float t = 1e30f;
    Vec3 normal;
};

bool SmallestRoot(float a, float b, float c, float& t0, float& t1) {
    // Without a quadratic term the equation is linear and both roots are the same; without a
    // linear term either there is nothing to solve.
    if (std::fabs(a) < 1e-9f) {
        if (std::fabs(b) < 1e-9f) return false;
        t0 = t1 = -c / b;
        return true;
    }
    float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    float root = std::sqrt(disc);
    t0 = (-b - root) / (2 * a);
    t1 = (-b + root) / (2 * a);
    // A negative a, which a wide cone can produce in HitFrustum, reverses the order of the roots.
    if (t0 > t1) std::swap(t0, t1);
    return true;
}

bool HitSphere(const Solid& s, Vec3 o, Vec3 d, Hit& hit) {
    Vec3 oc = o - s.center;
    float b = Dot(oc, d);
    float c = Dot(oc, oc) - s.size.x * s.size.x;
    // The direction is a unit vector, so the quadratic has a = 1 and b stands for half the usual
    // coefficient. From 10 units away, radius 2: b = -10, c = 96, disc = 4, t = 10 - 2 = 8.
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t <= 0 || t >= hit.t) return false;
    hit.t = t;
    hit.normal = Normalize(o + d * t - s.center);
    return true;
}

bool HitEllipsoid(const Solid& s, Vec3 o, Vec3 d, Hit& hit) {
    Vec3 w = o - s.center;
    // Measures the ray along the ellipsoid's axes in units of its radii, which turns the solid
    // into a unit sphere. The direction is not normalized again, so t remains a distance in world
    // space.
    Vec3 lo{Dot(w, s.frame.u) / s.size.x, Dot(w, s.frame.v) / s.size.y, Dot(w, s.frame.w) / s.size.z};
    Vec3 ld{Dot(d, s.frame.u) / s.size.x, Dot(d, s.frame.v) / s.size.y, Dot(d, s.frame.w) / s.size.z};
    float t0, t1;
    if (!SmallestRoot(Dot(ld, ld), 2 * Dot(lo, ld), Dot(lo, lo) - 1, t0, t1)) return false;
    if (t0 <= 0 || t0 >= hit.t) return false;
    Vec3 p = lo + ld * t0;
    hit.t = t0;
    hit.normal = Normalize(s.frame.u * (p.x / s.size.x) + s.frame.v * (p.y / s.size.y) + s.frame.w * (p.z / s.size.z));
    return true;
}

bool HitBox(const Solid& s, Vec3 o, Vec3 d, Hit& hit) {
    Vec3 w = o - s.center;
    const Vec3 axes[3] = {s.frame.u, s.frame.v, s.frame.w};
    const float half[3] = {s.size.x, s.size.y, s.size.z};
    // Slab test: the ray is inside the box between its last entry (tNear) and its first exit
    // (tFar) over the three axes. Once these cross, the ray misses.
    float tNear = -1e30f, tFar = 1e30f;
    Vec3 normal;
    for (int i = 0; i < 3; ++i) {
        float oa = Dot(w, axes[i]), da = Dot(d, axes[i]);
        if (std::fabs(da) < 1e-9f) {
            if (std::fabs(oa) > half[i]) return false;
            continue;
        }
        float ta = (-half[i] - oa) / da, tb = (half[i] - oa) / da;
        // The -half face is entered first when the ray runs along the axis, so the normal points
        // backwards; when the two distances swap, the +half face is the entry.
        float sign = -1;
        if (ta > tb) {
            std::swap(ta, tb);
            sign = 1;
        }
        if (ta > tNear) {
            tNear = ta;
            normal = axes[i] * sign;
        }
        tFar = std::min(tFar, tb);
        if (tNear > tFar) return false;
    }
    if (tNear <= 0 || tNear >= hit.t) return false;
    hit.t = tNear;
    hit.normal = normal;
    return true;
}

bool HitFrustum(const Solid& s, Vec3 o, Vec3 d, Hit& hit) {
    Vec3 a = s.frame.w;
    float h = s.size.z;
    // The radius at height q along the axis is k * q + m. Radii 2 and 4 with h = 5 give k = 0.2
    // and m = 3, so q = -5 yields 2 and q = 5 yields 4.
    float k = (s.size.y - s.size.x) / (2 * h), m = s.size.x + k * h;
    Vec3 w = o - s.center;
    float wa = Dot(w, a), da = Dot(d, a);
    Vec3 wp = w - a * wa, dp = d - a * da;
    bool found = false;
    float bestT = hit.t;
    Vec3 bestNormal;
    float t0, t1;
    float qa = Dot(dp, dp) - k * k * da * da;
    float qb = 2 * (Dot(wp, dp) - k * da * (k * wa + m));
    float qc = Dot(wp, wp) - (k * wa + m) * (k * wa + m);
    if (SmallestRoot(qa, qb, qc, t0, t1)) {
        for (float t : {t0, t1}) {
            if (t <= 0 || t >= bestT) continue;
            float q = wa + t * da;
            // The equation describes an endless double cone; this keeps the part between the ends
            // and drops the mirrored cone, where the radius would be negative.
            if (q < -h || q > h || k * q + m < 0) continue;
            Vec3 radial = (w + d * t) - a * q;
            bestT = t;
            // On a side that widens towards +w the normal leans back towards -w by the slope k.
            bestNormal = Normalize(Normalize(radial) - a * k);
            found = true;
            break;
        }
    }
    // The end discs compete with the side through bestT, so whichever surface is nearer wins.
    if (std::fabs(da) > 1e-9f) {
        for (float end : {-h, h}) {
            float t = (end - wa) / da;
            if (t <= 0 || t >= bestT) continue;
            Vec3 radial = wp + dp * t;
            float r = k * end + m;
            if (Dot(radial, radial) > r * r) continue;
            bestT = t;
            bestNormal = a * (end > 0 ? 1.0f : -1.0f);
            found = true;
        }
    }
    if (!found) return false;
    hit.t = bestT;
    hit.normal = bestNormal;
    return true;
}

bool HitSolid(const Solid& s, Vec3 o, Vec3 d, Hit& hit) {
    switch (s.kind) {
        case Solid::Kind::sphere: return HitSphere(s, o, d, hit);
        case Solid::Kind::ellipsoid: return HitEllipsoid(s, o, d, hit);
        case Solid::Kind::box: return HitBox(s, o, d, hit);
        case Solid::Kind::frustum: return HitFrustum(s, o, d, hit);
    }
    return false;
}

// World to camera and back.
Vec3 ToCamera(const Camera& cam, Vec3 p) { return RotateX(RotateY(p, cam.yaw), cam.pitch); }
// Undoes ToCamera by applying the opposite turns in reverse order: pitch first, then yaw.
Vec3 ToWorld(const Camera& cam, Vec3 p) { return RotateY(RotateX(p, -cam.pitch), -cam.yaw); }

}  // namespace

// ---- rendering -------------------------------------------------------------

void RenderScene(const Scene& scene, const Camera& cam, Canvas& canvas) {
    // Key light from the upper left and in front; a weak fill from the right.
    Vec3 key = Normalize(ToWorld(cam, Normalize({-0.55f, 0.75f, -0.6f})));
    // Both lights are fixed in camera space and turned into the world, so an object stays lit from
    // the same side of the picture at every yaw.
    Vec3 fill = Normalize(ToWorld(cam, Normalize({0.8f, 0.1f, -0.4f})));
    Vec3 forward = Normalize(ToWorld(cam, {0, 0, 1}));
    Vec3 eyeCamera = cam.perspective ? ToCamera(cam, cam.eye) : Vec3{};

    for (const Solid& s : scene.solids()) {
        // Screen bounds of the solid's bounding sphere.
        Vec3 c = ToCamera(cam, s.center);
        float x0, x1, y0, y1;
        if (cam.perspective) {
            Vec3 rel = c - eyeCamera;
            // A solid reaching within half a unit of the eye plane has no usable projection, so
            // the whole canvas is tested.
            if (rel.z - s.bound < 0.5f) {
                x0 = y0 = 0;
                x1 = float(canvas.width);
                y1 = float(canvas.height);
            } else {
                float px = cam.originX + cam.focal * rel.x / rel.z;
                float py = cam.originY - cam.focal * rel.y / rel.z;
                float r = cam.focal * s.bound / (rel.z - s.bound) + 1;
                x0 = px - r, x1 = px + r, y0 = py - r, y1 = py + r;
            }
        } else {
            float px = cam.originX + c.x * cam.scale, py = cam.originY - c.y * cam.scale;
            float r = s.bound * cam.scale + 1;
            x0 = px - r, x1 = px + r, y0 = py - r, y1 = py + r;
        }
        // Clamping to the canvas leaves an empty loop for a solid that lies wholly outside it.
        int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(canvas.width - 1, int(std::ceil(x1)));
        int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(canvas.height - 1, int(std::ceil(y1)));
        const Material& m = scene.materials()[s.material];

        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                Vec3 origin, dir;
                if (cam.perspective) {
                    origin = cam.eye;
                    dir = Normalize(ToWorld(cam, {x + 0.5f - cam.originX, cam.originY - (y + 0.5f), cam.focal}));
                } else {
                    // Rays start 2000 units in front of the world origin's plane, so solids at
                    // ordinary distances have a positive t. The stored depth is measured from
                    // there.
                    Vec3 camPoint{(x + 0.5f - cam.originX) / cam.scale, (cam.originY - (y + 0.5f)) / cam.scale, -2000};
                    origin = ToWorld(cam, camPoint);
                    dir = forward;
                }
                int index = y * canvas.width + x;
                Hit hit;
                // Starting from the stored depth makes each hit compete with earlier solids and
                // earlier drawings. The order of solids therefore matters only for equal depths,
                // where the first one stays.
                hit.t = canvas.depth[index];
                if (!HitSolid(s, origin, dir, hit)) continue;

                Vec3 point = origin + dir * hit.t;
                Vec3 n = hit.normal;
                if (Dot(n, dir) > 0) n = -n;  // seen from inside (an open end)
                Rgb base = m.pattern ? m.pattern(point, n) : m.color;
                Rgb shaded;
                if (m.emissive) {
                    shaded = base;
                } else {
                    float diffuse = std::max(0.0f, Dot(n, key));
                    float back = std::max(0.0f, Dot(n, fill));
                    float light = (cam.ambient + (1 - cam.ambient) * diffuse + 0.18f * back) * cam.lightScale;
                    shaded = Scale(base, light);
                    if (m.specular > 0) {
                        // The highlight peaks where the normal lies halfway between the light and
                        // the direction back to the viewer.
                        Vec3 half = Normalize(key - dir);
                        float highlight = m.specular * std::pow(std::max(0.0f, Dot(n, half)), m.shininess);
                        shaded = Add(shaded, {255 * highlight, 250 * highlight, 235 * highlight});
                    }
                }
                canvas.color[index] = shaded;
                canvas.opaque[index] = 1;
                canvas.depth[index] = hit.t;
            }
    }
}

}  // namespace stock::art
