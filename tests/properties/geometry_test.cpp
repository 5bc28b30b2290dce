// What every geometry must do.

#include <cmath>

#include "properties/crosssection/cross_section_properties.h"
#include "properties/rectangle/rectangle.h"
#include "properties/trapezoid/trapezoid.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

class Geometry : public Fixture {
 protected:
  template <class Properties>
  const ChannelGeometry& Load() {
    // The reference returned belongs to an object held by loaded_. Growing the vector moves the
    // pointers and not the objects, so geometries loaded earlier stay valid until the test ends.
    loaded_.push_back(std::make_unique<Properties>(files, screen));
    EXPECT_TRUE(loaded_.back()->InitializeChannelProperties(1));
    return loaded_.back()->Geometry(1);
  }

  /// One of each kind, all of which change along the channel.
  std::vector<const ChannelGeometry*> AllThree() {
    WriteFile("cxgeom.dat", "0\n1\n0.03\nA\n0 40 5 3\nB\n30000 90 2 8\n");
    // Both read the cxgeom.dat above, so they must be loaded before the estuary's files replace
    // it. Tests that index the result rely on this order: trapezoid, rectangle, tables.
    std::vector geometries{&Load<TrapezoidProperties>(), &Load<RectangleProperties>()};
    CopyFilesOf(SourcePath("tests/models/estuary"));
    geometries.push_back(&Load<CrossSectionProperties>());
    return geometries;
  }

 private:
  std::vector<std::unique_ptr<ChannelProperties>> loaded_;
};

TEST(Manning, ThePowerIsRightToRounding) {
  for (int step = -8000; step <= 8000; ++step) {
    // The powers run from about 1e-35 to 1e35, within the normal range of a float. The exact value
    // is taken from x after rounding, so the error of the input is not counted.
    const auto x = static_cast<Real>(std::pow(1.01, step));
    const double exact = std::pow(static_cast<double>(x), 2.0 / 3);
    ASSERT_NEAR(static_cast<double>(TwoThirdsPower(x)) / exact, 1, 2.5e-7) << x;
  }
  EXPECT_EQ(TwoThirdsPower(0), 0);
  EXPECT_TRUE(std::isnan(TwoThirdsPower(-1)));
}

TEST_F(Geometry, DepthDerivativesAgreeWithDifferences) {
  using Operation = Real (ChannelGeometry::*)(Real, Real) const;
  const std::pair<Operation, Operation> pairs[] = {
      {&ChannelGeometry::CxArea, &ChannelGeometry::ChannelWidth},
      {&ChannelGeometry::Conveyance, &ChannelGeometry::dConveyance},
      {&ChannelGeometry::Beta, &ChannelGeometry::dBeta},
      {&ChannelGeometry::CxCentroid, &ChannelGeometry::dCxCentroid},
      {&ChannelGeometry::AreaWtSinuosity, &ChannelGeometry::dAreaWtSinuosity},
      {&ChannelGeometry::QWtSinuosity, &ChannelGeometry::dQWtSinuosity},
  };
  // A power of two, so h plus and minus the step are exact and the difference carries no error
  // from the depths.
  constexpr Real kStep = 0.0625F;
  for (const ChannelGeometry* geometry : AllThree()) {
    for (const auto& [value, derivative] : pairs) {
      for (const Real h : {1.5F, 7.25F, 20.5F}) {
        const Real difference =
            ((geometry->*value)(4100, h + kStep) - (geometry->*value)(4100, h - kStep)) /
            (2 * kStep);
        // The tolerance is a share of the difference, so a property that does not change with
        // depth must have a derivative of exactly 0.
        EXPECT_NEAR((geometry->*derivative)(4100, h), difference, 1e-3F * std::abs(difference));
      }
    }
  }
}

TEST_F(Geometry, StationsGiveTheSectionsOfTheirPointsWhateverCameBefore) {
  const std::vector<Real> x{0, 100.2F, 100.7F, 6000, 17000, 29999.5F, 30000};
  for (const ChannelGeometry* geometry : AllThree()) {
    const auto stations = geometry->StationsAt(x);
    SectionColumns columns;
    // The depths go up and down, and through dry, with the same stations and columns, so that
    // anything wrongly kept from one depth to the next would show against At().
    for (const Real h : {3.2F, 3.7F, 4.0F, 3.99F, 20.5F, 19.0F, 0.0F, 12.0F}) {
      stations->Evaluate(std::vector(x.size(), h), Detail::kWeighted, columns);
      for (std::size_t i = 0; i < x.size(); ++i) {
        const Section at = geometry->At(x[i], h);
        EXPECT_FLOAT_EQ(columns.dconveyance[i], at.dconveyance);
        EXPECT_FLOAT_EQ(columns.centroid[i], at.centroid);
      }
    }
  }
}

TEST_F(Geometry, ATrapezoidAgreesWithItsClosedFormInEitherLayout) {
  const auto check = [](const ChannelGeometry& geometry, const ChannelModel& channel, Real depth) {
    const double h = depth;
    // First moment of the area about the surface, the integral of (h - y)(width + dwdh y). For a
    // width of 10, a dwdh of 2 and a depth of 4 it is 16 (5 + 8/6) = 101.3, over an area of 56: a
    // centroid 1.81 below the surface.
    const double moment = h * h * (channel.width / 2 + channel.dwdh * h / 6);
    EXPECT_NEAR(geometry.CxArea(2500, depth), channel.Area(h), 1e-5 * channel.Area(h));
    EXPECT_NEAR(geometry.Conveyance(2500, depth), channel.Conveyance(h),
                1e-4 * channel.Conveyance(h));
    EXPECT_NEAR(geometry.CxCentroid(2500, depth), moment / channel.Area(h), 1e-4);
    EXPECT_NEAR(geometry.BtmElev(2500), 7.5, 1e-5);
    EXPECT_NEAR(geometry.BtmSlope(2500), -0.001, 1e-8);
  };
  for (const auto& depths : {std::vector<double>{0, 5, 10}, std::vector<double>{0, 1, 10}}) {
    const Model model{.channels = {{.width = 10, .dwdh = 2, .table_depths = depths}}};
    for (const Real h : {0.5F, 4.0F, 10.0F}) {
      // The table and trapezoid programs take different layouts of cxgeom.dat, so the file is
      // written anew before each load.
      model.Write("dovrel");
      check(Load<CrossSectionProperties>(), model.channels[0], h);
      model.Write("dovrel_trap");
      check(Load<TrapezoidProperties>(), model.channels[0], h);
    }
  }
}

TEST_F(Geometry, ADryTriangleHasNoConveyance) {
  // At depth 0 a triangle has neither area nor perimeter, and their ratio would be 0 / 0.
  const Section dry = Trapezoid({.dWdH = 2}, 0.03F).At(0);
  EXPECT_THAT((std::vector{dry.conveyance, dry.dconveyance, dry.centroid, dry.dcentroid}),
              ElementsAre(0, 0, 0, 0));
}

TEST_F(Geometry, OnlyTheRectangleMindsLeadingBlanksInAnId) {
  const auto geometries = AllThree();
  const auto ids = [](const char* first, const char* last) {
    return std::vector{Formatted(A(16, first)), Formatted(A(16, last))};
  };
  EXPECT_TRUE(geometries[0]->UserStreamLocations(ids("  A", "B"), 2));
  EXPECT_FALSE(geometries[1]->UserStreamLocations(ids("  A", "B"), 2));
  EXPECT_EQ(geometries[2]->UserStreamLocations(ids("  C1-1", "C1-2"), 2),
            (std::vector<Real>{0, 6000}));
}

}  // namespace
}  // namespace dovrel::test
