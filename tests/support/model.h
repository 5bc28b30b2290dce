#pragma once

// One small way to describe a model and write its input files. As it stands a `Model` is a single
// rectangular channel with a known inflow and a known surface at its mouth.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace dovrel::test {

inline constexpr double kGravity = 32.2;

using Profile = std::function<double(double x)>;

struct EndModel {
  int code;
  std::vector<int> connections = {};
};

struct ChannelModel {
  double start = 0;
  double length = 10000;
  double dx = 1000;
  double width = 100;
  double dwdh = 0;
  double n = 0.03;
  Profile bed = [](double x) { return 10 - 0.001 * x; };
  Profile depth = [](double) { return 5.0; };
  double flow = 1000;
  int index = 0;  ///< initial-condition index
  EndModel up{2};
  EndModel down{1};
  int sections = 2;  ///< equally spaced tables, each a user location
  std::vector<double> table_depths = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 17, 20, 30, 40};

  // The trapezoid in closed form.
  [[nodiscard]] double Area(double h) const;
  [[nodiscard]] double Perimeter(double h) const;
  [[nodiscard]] double Conveyance(double h) const;
};

struct EquationModel {
  int end;
  double base;
  double amplitude = 0;
  double period = 0;
};

struct Model {
  int terms = 1;
  int density = 0;
  int sinuosity = 0;
  int boundary_file = 0;
  int perturb = 0;
  int steps = 10;
  int start = 0;
  int dt = 300;
  double theta = 0.6;
  std::string quadrature = "0.5 1.0";
  int max_iterations = 20;
  int elimination_interval = 1;
  double tolerance = 0.0001;
  int print_level = 0;
  int print_every = 1000000;
  int series_every = 1;
  std::vector<std::pair<int, double>> series = {{1, 0}};
  int space_every = 1000000;
  int geometry_option = 0;
  std::vector<EquationModel> equations = {{1, 1000}, {-1, 5}};
  std::vector<ChannelModel> channels = {ChannelModel{}};

  /// Writes "control.dat", "schemat.dat", and "cxgeom.dat" in the layout of `program`.
  void Write(const std::string& program = "dovrel_trap") const;
  /// Writes them and runs the program.
  [[nodiscard]] Outcome Run(const std::string& program = "dovrel_trap") const;
};

/// That many copies of a channel, joined end to end down a steady slope of a thousandth.
Model Chain(int channels, ChannelModel channel);

/// Four channels: one divides round an island into two, which join again in the fourth.
Model Island();

}  // namespace dovrel::test
