// Where the meteor field lies, how it spins, and the culled window around the ship.

#include "world/MeteorLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::vector<Mat4> placed(const MeteorLayout& layout)
{
    std::vector<Mat4> m;
    for (const Vec3& c : layout.centres) m.push_back(translate(Mat4(), c));
    return m;
}

float zOf(const Mat4& m) { return m.at(14); }

// The rule the window keeps, whatever the start: between its start and its end
// every meteor is neither far behind nor far ahead, and the scan stopped at the
// first one far ahead or at the end of the list.
void expectWindowRule(const std::vector<Mat4>& m, CullWindow w, float ref, float behind, float ahead)
{
    ASSERT_LE(w.firstVisible, w.end);
    ASSERT_LE(w.end, m.size());
    for (unsigned i = w.firstVisible + 1; i < w.end; ++i) {
        EXPECT_LE(zOf(m[i]), ref + behind) << i;
        EXPECT_GE(zOf(m[i]), ref - ahead) << i;
    }
    if (w.end < m.size()) {
        EXPECT_LT(zOf(m[w.end]), ref - ahead);
    }
}

}  // namespace

TEST(MeteorLayout, RowsOfNineDownTheCorridor)
{
    Random rand;
    const MeteorLayout layout = layMeteors(meteorCountInField, rand);
    ASSERT_EQ(layout.centres.size(), 640u);

    const std::set<float> ys{-14, -10, -6, -2, 2, 6};
    const std::set<int> offsets{0, 1, 3, 5, 7, 8, 10, 12};
    int inLastRow = 0;
    for (std::size_t i = 0; i < layout.centres.size(); ++i) {
        const Vec3 c = layout.centres[i];
        const int row = static_cast<int>(i / 9) + 1;
        SCOPED_TRACE(testing::Message() << "meteor " << i << " row " << row);
        EXPECT_EQ(c.x, std::trunc(c.x));
        EXPECT_GE(c.x, -17);
        EXPECT_LE(c.x, 17);
        EXPECT_EQ(ys.count(c.y), 1u) << c.y;
        EXPECT_EQ(c.z, std::trunc(c.z));
        EXPECT_EQ(offsets.count(static_cast<int>(c.z) + 21 * row), 1u) << c.z;
        if (c.z >= -21 * 72 && c.z <= -21 * 72 + 12) ++inLastRow;
    }
    EXPECT_EQ(inLastRow, 1);
    EXPECT_GE(layout.centres.back().z, -1512);
    EXPECT_LE(layout.centres.back().z, -1500);

    for (const Vec3& rate : layout.spinRates)
        for (float v : {rate.x, rate.y, rate.z}) {
            const float tenths = std::round(v * 10);
            EXPECT_EQ(v, tenths / 10.0f);
            EXPECT_GE(tenths, 0);
            EXPECT_LE(tenths, 9);
        }
}

TEST(MeteorLayout, SameFieldEveryTimeAndFourDrawsPerMeteorPlusFifteen)
{
    Random first, second, reference;
    const MeteorLayout a = layMeteors(meteorCountInField, first);
    const MeteorLayout b = layMeteors(meteorCountInField, second);
    ASSERT_EQ(a.centres.size(), b.centres.size());
    for (std::size_t i = 0; i < a.centres.size(); ++i) EXPECT_TRUE(a.centres[i] == b.centres[i]) << i;
    for (std::size_t k = 0; k < a.spinRates.size(); ++k) EXPECT_TRUE(a.spinRates[k] == b.spinRates[k]) << k;

    // The crossing meteors go on with the very next number.
    for (int i = 0; i < 4 * 640 + 15; ++i) reference();
    EXPECT_EQ(first(), reference());
}

TEST(MeteorLayout, WindowAtTheStartHoldsTheFirstNineRows)
{
    Random rand;
    const std::vector<Mat4> m = placed(layMeteors(meteorCountInField, rand));
    const CullWindow w = scanWindow(m, 0, -5.0f, 18.0f, 200.0f);
    EXPECT_EQ(w.firstVisible, 0u);
    EXPECT_GE(w.end, 81u);  // rows 1 to 9 whole
    EXPECT_LE(w.end, 90u);  // ends inside row 10 or right after it
    expectWindowRule(m, w, -5.0f, 18.0f, 200.0f);
}

TEST(MeteorLayout, WindowFollowsTheShipToTheEndOfTheLevel)
{
    Random rand;
    const std::vector<Mat4> m = placed(layMeteors(meteorCountInField, rand));
    unsigned firstVisible = 0;
    bool sawLast = false;
    for (float ref = -5.0f; ref >= -1700.0f; ref -= 3.0f) {
        SCOPED_TRACE(testing::Message() << "ship at z " << ref);
        const CullWindow w = scanWindow(m, firstVisible, ref, 18.0f, 200.0f);
        EXPECT_GE(w.firstVisible, firstVisible);
        expectWindowRule(m, w, ref, 18.0f, 200.0f);
        // A meteor ahead of the ship is always in the window unless it shares a row
        // (12 units deep, not sorted in z) with the first meteor beyond range.
        for (unsigned i = 0; i < m.size(); ++i) {
            const float z = zOf(m[i]);
            if (z <= ref && z >= ref - 200.0f + 12.0f) {
                EXPECT_GE(i, w.firstVisible) << i;
                EXPECT_LT(i, w.end) << i;
            }
        }
        // Near the end of the level, the last meteor is drawn until the ship is past it.
        if (ref <= -1320.0f) {
            EXPECT_EQ(w.end, m.size());
            sawLast = true;
        }
        firstVisible = w.firstVisible;
    }
    EXPECT_TRUE(sawLast);
    // Once the window has reached the last meteor it stays drawable.
    EXPECT_EQ(firstVisible, m.size() - 1);
    const CullWindow atEnd = scanWindow(m, firstVisible, -1700.0f, 18.0f, 200.0f);
    EXPECT_EQ(atEnd.firstVisible, m.size() - 1);
    EXPECT_EQ(atEnd.end, m.size());
}

TEST(MeteorLayout, WindowEdgeCases)
{
    Random rand;
    const std::vector<Mat4> field = placed(layMeteors(meteorCountInField, rand));
    const std::vector<Mat4> unspun(meteorCountInField);  // every model matrix still the identity

    const struct {
        const char* name;
        const std::vector<Mat4>* matrices;
        unsigned firstVisible;
        float ref;
        unsigned first, end;
    } cases[] = {
        // The first meteor scanned already lies beyond the range ahead.
        {"first beyond range", &field, 0, 300.0f, 0, 0},
        {"first beyond range later on", &field, 90, 0.0f, 90, 90},
        // Before the first spin update every z is 0: nothing is behind, nothing too far.
        {"all identity", &unspun, 0, -5.0f, 0, meteorCountInField},
        {"start past the list", &field, meteorCountInField, -5.0f, meteorCountInField, meteorCountInField},
    };
    for (const auto& c : cases) {
        const CullWindow w = scanWindow(*c.matrices, c.firstVisible, c.ref, 18.0f, 200.0f);
        EXPECT_EQ(w.firstVisible, c.first) << c.name;
        EXPECT_EQ(w.end, c.end) << c.name;
    }
    const CullWindow none = scanWindow({}, 0, -5.0f, 18.0f, 200.0f);
    EXPECT_EQ(none.end - none.firstVisible, 0u);
}
