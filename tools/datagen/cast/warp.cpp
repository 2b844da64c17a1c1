// Thin-plate spline fitting and its sampled lattice (see warp.h).
#include "datagen/cast/warp.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

// Fits a thin-plate spline to point pairs and evaluates it, directly or through a precomputed
// grid. fitWarp builds one linear system for the kernel weights plus an affine part and lets solve
// handle x and y together. applyWarp sums the kernel over the centres, so its cost grows with the
// number of pairs; sampleWarp pays that cost once per lattice node, and mapPoint then interpolates
// between four nodes.
double kernel(double r2) { return r2 > 1e-12 ? 0.5 * r2 * std::log(r2) : 0.0; }

// Solves a x = b in place by Gaussian elimination with partial pivoting (two right sides).
bool solve(std::vector<double>& a, int n, std::vector<double>& b1, std::vector<double>& b2)
{
    // Pivoting is required here: without smoothing the matrix has a zero diagonal, because the
    // kernel is 0 at distance 0 and the affine corner is empty.
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[std::size_t(r) * n + c]) > std::fabs(a[std::size_t(pivot) * n + c]))
                pivot = r;
        // No usable pivot is left, so the system counts as singular; a and both right sides are
        // then partly reduced and must not be used.
        if (std::fabs(a[std::size_t(pivot) * n + c]) < 1e-12)
            return false;
        if (pivot != c) {
            for (int k = 0; k < n; ++k)
                std::swap(a[std::size_t(c) * n + k], a[std::size_t(pivot) * n + k]);
            std::swap(b1[std::size_t(c)], b1[std::size_t(pivot)]);
            std::swap(b2[std::size_t(c)], b2[std::size_t(pivot)]);
        }
        double inv = 1.0 / a[std::size_t(c) * n + c];
        for (int r = c + 1; r < n; ++r) {
            double f = a[std::size_t(r) * n + c] * inv;
            if (f == 0)
                continue;
            for (int k = c; k < n; ++k)
                a[std::size_t(r) * n + k] -= f * a[std::size_t(c) * n + k];
            b1[std::size_t(r)] -= f * b1[std::size_t(c)];
            b2[std::size_t(r)] -= f * b2[std::size_t(c)];
        }
    }
    // Back substitution runs from the last row up, so b1[k] and b2[k] for k > c already hold
    // finished unknowns.
    for (int c = n - 1; c >= 0; --c) {
        double s1 = b1[std::size_t(c)], s2 = b2[std::size_t(c)];
        for (int k = c + 1; k < n; ++k) {
            s1 -= a[std::size_t(c) * n + k] * b1[std::size_t(k)];
            s2 -= a[std::size_t(c) * n + k] * b2[std::size_t(k)];
        }
        b1[std::size_t(c)] = s1 / a[std::size_t(c) * n + c];
        b2[std::size_t(c)] = s2 / a[std::size_t(c) * n + c];
    }
    return true;
}

} // namespace

Warp fitWarp(const std::vector<Pt>& from, const std::vector<Pt>& to, double smoothing)
{
    Warp w;
    int n = int(from.size());
    // The three extra unknowns are the constant, u and v terms of the affine part.
    int m = n + 3;
    // Source points are scaled to about unit size so the kernel stays well conditioned.
    constexpr double kScale = 1.0 / 344.0;
    std::vector<double> a(std::size_t(m) * m, 0.0), bx(std::size_t(m), 0.0), by(std::size_t(m), 0.0);
    for (int i = 0; i < n; ++i) {
        double ui = from[std::size_t(i)].x * kScale, vi = from[std::size_t(i)].y * kScale;
        for (int j = 0; j < n; ++j) {
            double du = ui - from[std::size_t(j)].x * kScale, dv = vi - from[std::size_t(j)].y * kScale;
            a[std::size_t(i) * m + j] = kernel(du * du + dv * dv);
        }
        // Smoothing on the diagonal relaxes the interpolation condition of that point. At 0, two
        // pairs with the same source give identical rows and the solve fails.
        a[std::size_t(i) * m + i] += smoothing;
        a[std::size_t(i) * m + n] = 1;
        a[std::size_t(i) * m + n + 1] = ui;
        a[std::size_t(i) * m + n + 2] = vi;
        // These rows make the weights sum to zero, also when multiplied by u and by v, which keeps
        // the spline close to affine far from the points.
        a[std::size_t(n) * m + i] = 1;
        a[std::size_t(n + 1) * m + i] = ui;
        a[std::size_t(n + 2) * m + i] = vi;
        bx[std::size_t(i)] = to[std::size_t(i)].x;
        by[std::size_t(i)] = to[std::size_t(i)].y;
    }
    // A failed solve returns the default Warp, which is the identity map; fewer than three points
    // or points on one line lead here.
    if (!solve(a, m, bx, by))
        return w;
    w.centres.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        w.centres.push_back({float(from[std::size_t(i)].x * kScale), float(from[std::size_t(i)].y * kScale)});
    w.wx.assign(bx.begin(), bx.begin() + n);
    w.wy.assign(by.begin(), by.begin() + n);
    w.ax[0] = bx[std::size_t(n)];
    // The solve used scaled coordinates, but applyWarp multiplies these terms by raw pixels. A
    // solved coefficient of 344 becomes 1 per pixel.
    w.ax[1] = bx[std::size_t(n) + 1] * kScale;
    w.ax[2] = bx[std::size_t(n) + 2] * kScale;
    w.ay[0] = by[std::size_t(n)];
    w.ay[1] = by[std::size_t(n) + 1] * kScale;
    w.ay[2] = by[std::size_t(n) + 2] * kScale;
    return w;
}

Pt applyWarp(const Warp& w, Pt p)
{
    // The centres are stored scaled, so this constant must equal the one in fitWarp.
    constexpr double kScale = 1.0 / 344.0;
    double u = p.x * kScale, v = p.y * kScale;
    double x = w.ax[0] + w.ax[1] * p.x + w.ax[2] * p.y;
    double y = w.ay[0] + w.ay[1] * p.x + w.ay[2] * p.y;
    for (std::size_t i = 0; i < w.centres.size(); ++i) {
        double du = u - w.centres[i].x, dv = v - w.centres[i].y;
        double k = kernel(du * du + dv * dv);
        x += w.wx[i] * k;
        y += w.wy[i] * k;
    }
    return {float(x), float(y)};
}

WarpLattice sampleWarp(const Warp& w, float u0, float v0, float u1, float v1, float step)
{
    WarpLattice l;
    l.u0 = u0;
    l.v0 = v0;
    l.step = step;
    // Rounding up puts the last sample on or past the far edge: a span of 10 with step 4 gives 4
    // columns, at 0, 4, 8 and 12.
    l.columns = int(std::ceil((u1 - u0) / step)) + 1;
    l.rows = int(std::ceil((v1 - v0) / step)) + 1;
    l.at.resize(std::size_t(l.columns) * l.rows);
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.columns; ++c)
            l.at[std::size_t(r) * l.columns + c] = applyWarp(w, {u0 + float(c) * step, v0 + float(r) * step});
    return l;
}

Pt mapPoint(const WarpLattice& l, Pt p)
{
    float fu = (p.x - l.u0) / l.step, fv = (p.y - l.v0) / l.step;
    // The cell is clamped but tu and tv are not, so a point outside the lattice is extrapolated
    // from the border cell. With u0 = 0 and step 4, x = -2 gives c = 0 and tu = -0.5. The upper
    // limit of columns - 2 keeps the right-hand neighbour in range.
    int c = std::clamp(int(std::floor(fu)), 0, l.columns - 2);
    int r = std::clamp(int(std::floor(fv)), 0, l.rows - 2);
    float tu = fu - float(c), tv = fv - float(r);
    const Pt& a = l.at[std::size_t(r) * l.columns + c];
    const Pt& b = l.at[std::size_t(r) * l.columns + c + 1];
    const Pt& d = l.at[std::size_t(r + 1) * l.columns + c];
    const Pt& e = l.at[std::size_t(r + 1) * l.columns + c + 1];
    float top = 1 - tv;
    return {(a.x * (1 - tu) + b.x * tu) * top + (d.x * (1 - tu) + e.x * tu) * tv,
            (a.y * (1 - tu) + b.y * tu) * top + (d.y * (1 - tu) + e.y * tu) * tv};
}

} // namespace datagen::cast
