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
    const DiscPoint tz = m_theta * z;
    return (tz + m_a) / (1.0 + std::conj(m_a) * tz);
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
