#include "viewer/views/controls/HyperMoebius.h"

#include <cmath>

DiscPoint ClampToDisc(DiscPoint z)
{
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return {0.0, 0.0};
    // Nearly every point lies well inside: its squared modulus, even with
    // its rounding, rules out a modulus beyond the limit, and the slower
    // exact modulus is needed only near the rim.
    if (std::norm(z) <= 1.0 - 4e-12)
        return z;
    const double dModulus = std::abs(z);
    if (dModulus > kDiscLimit)
        return z * (kDiscLimit / dModulus);
    return z;
}

CHyperMoebius::CHyperMoebius(DiscPoint a, DiscPoint theta)
    : m_a(a)
{
    const double dModulus = std::abs(theta);
    m_theta = dModulus > 0 && std::isfinite(dModulus) ? theta / dModulus : DiscPoint(1.0, 0.0);
}

DiscPoint CHyperMoebius::operator()(DiscPoint z) const
{
    // In real arithmetic: a complex division is a library call that guards
    // against overflow, and here the denominator 1 + conj(a) theta z lies
    // within 1 of 1 (|a| < 1, |z| < 1), where plain arithmetic is exact
    // enough and far cheaper. The map transforms every drawn point with it.
    const double ax = m_a.real(), ay = m_a.imag();
    const double tx = m_theta.real() * z.real() - m_theta.imag() * z.imag();
    const double ty = m_theta.real() * z.imag() + m_theta.imag() * z.real();
    const double nx = tx + ax, ny = ty + ay;
    const double dx = 1.0 + ax * tx + ay * ty, dy = ax * ty - ay * tx;
    const double d2 = dx * dx + dy * dy;
    return {(nx * dx + ny * dy) / d2, (ny * dx - nx * dy) / d2};
}

CHyperMoebius CHyperMoebius::Inverse() const
{
    const DiscPoint conjTheta = std::conj(m_theta);
    return {-conjTheta * m_a, conjTheta};
}

CHyperMoebius CHyperMoebius::After(const CHyperMoebius& q) const
{
    const DiscPoint a = (*this)(q.m_a);
    const DiscPoint theta = q.m_theta * (m_theta + m_a * std::conj(q.m_a)) / (1.0 + std::conj(m_a) * m_theta * q.m_a);
    return {a, theta};
}

double DiscDistance(DiscPoint z1, DiscPoint z2)
{
    const double x = std::abs((z2 - z1) / (1.0 - std::conj(z1) * z2));
    return 2.0 * (std::log((1.0 + x) / (1.0 - x)) / 2.0);
}
