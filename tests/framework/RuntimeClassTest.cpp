/*
 * Tests the run-time class records that the DECLARE and IMPLEMENT macros give to CObject classes:
 * ancestry queries, creation through a record, and lookup by name. One small tree serves all the
 * tests, with CCircle and CSquare as siblings under CShape. Only the two leaves use the DYNCREATE
 * macros, so CShape stands for a class that has a record but cannot be created.
 */
#include "framework/CObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // Not zero, so reading 7 from a created object shows that its constructor ran.
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

struct KindCase {
    const char* name;
    CRuntimeClass* asked;
    bool circle;  // expected answer for a CCircle
    bool square;  // expected answer for a CSquare
};

TEST(RuntimeClassTest, IsKindOfFollowsTheBaseChain)
{
    const KindCase cases[] = {
        {"CObject", RUNTIME_CLASS(CObject), true, true},
        {"CShape", RUNTIME_CLASS(CShape), true, true},
        {"CCircle", RUNTIME_CLASS(CCircle), true, false},
        {"CSquare", RUNTIME_CLASS(CSquare), false, true},
    };
    CCircle circle;
    CSquare square;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // IsKindOf gives a BOOL; comparing with FALSE turns it into the bool the table holds.
        EXPECT_EQ(circle.IsKindOf(c.asked) != FALSE, c.circle);
        EXPECT_EQ(square.IsKindOf(c.asked) != FALSE, c.square);
    }
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_EQ(circle.GetRuntimeClass()->GetBaseClass(), RUNTIME_CLASS(CShape));
}

TEST(RuntimeClassTest, CreatesOnlyDynamicallyCreatableClasses)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    // Must stop the test on failure, since the static_cast below is valid only for a CCircle.
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(made.get())->radius, 7);

    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClassTest, FindsAndCreatesByName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CSquare"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
}

}  // namespace
