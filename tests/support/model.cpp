/*
 * Turns a Model into control.dat, schemat.dat and cxgeom.dat in the working directory, and runs a
 * program on them. The program's name decides whether cross sections are written as tables,
 * computed from the shape of the channel, or as its two end sections alone. Chain and Island build
 * ready models of joined channels, in which a positive number names the upstream end of a channel
 * and a negative one its downstream end.
 */
#include "support/model.h"

#include <cmath>
#include <fstream>
#include <iomanip>

namespace dovrel::test {
namespace {

std::ofstream Create(const char* name) {
  std::ofstream out(name);
  out << std::setprecision(9);
  return out;
}

// Sections count from 0 and there must be at least two: with three on a length of 2000 they lie 0,
// 1000 and 2000 from the start.
double Distance(const ChannelModel& channel, int section) {
  return channel.start + channel.length * section / (channel.sections - 1);
}

/// As many digits as fit, after a blank.
std::string Field(double value, int width) {
  // to_string gives six decimals, which are then cut or filled with zeros: 2000 in a width of 10
  // becomes 2000.00000. The whole part and the point must fit, or the value changes.
  std::string text = std::to_string(value);
  text.resize(width, '0');
  return text.insert(0, 1, ' ');
}

void WriteControl(const Model& model) {
  std::ofstream out = Create("control.dat");
  // Puts each item on a line of its own. The lines carry no labels, so the order of the arguments
  // is the format of the file.
  const auto lines = [&](const auto&... items) { ((out << items << '\n'), ...); };
  lines("A test", "Feet and seconds", model.terms, model.density, model.sinuosity,
        model.boundary_file, model.perturb, kGravity, model.steps, model.start, model.dt,
        model.theta, model.quadrature + " /", model.max_iterations, model.elimination_interval,
        model.tolerance, model.tolerance, model.print_level, 0, model.print_every, 0,
        model.series_every);
  for (const auto& [channel, x] : model.series) out << channel << ' ' << x << ' ';
  lines("/", 0, model.space_every, 1);
  for (const EquationModel& equation : model.equations) {
    lines(equation.end, 1, equation.base, equation.amplitude, equation.period, 0, 0, 1e6);
  }
}

void WriteSchematic(const Model& model) {
  std::ofstream out = Create("schemat.dat");
  int number = 0;
  for (const ChannelModel& channel : model.channels) {
    out << ++number << '\n'
        << channel.sections << ' ' << channel.dx << " 1 " << channel.index << " /\n";
    for (int i = 0; i < channel.sections; ++i) {
      const double x = Distance(channel, i);
      // The file takes the level of the surface, not the depth: a bed at 2 under a depth of 5
      // gives 7.
      out << 'S' << i << '\n' << channel.bed(x) + channel.depth(x) << ' ' << channel.flow << " /\n";
    }
    for (const EndModel& end : {channel.up, channel.down}) {
      out << end.code << '\n' << end.connections.size() << '\n';
      for (const int connection : end.connections) out << connection << '\n';
    }
  }
}

void WriteEndPoints(int number, const ChannelModel& channel, std::ostream& out) {
  out << number << '\n' << channel.n << '\n';
  for (const int i : {0, channel.sections - 1}) {
    const double x = Distance(channel, i);
    out << 'S' << i << '\n';
    out << x << ' ' << channel.width << ' ' << channel.bed(x) << ' ' << channel.dwdh << '\n';
  }
}

void WriteTables(int number, const ChannelModel& channel, std::ostream& out) {
  out << "CH" << std::setw(5) << number << '\n';
  for (int i = 0; i < channel.sections; ++i) {
    const double x = Distance(channel, i);
    out << "HY S" << std::left << std::setw(15) << i << std::right << Field(x, 10)
        << Field(channel.bed(x), 10) << '\n';
    for (const double h : channel.table_depths) {
      out << "DP" << Field(h, 10) << Field(channel.Area(h), 13) << Field(channel.Conveyance(h), 13)
          << " 1.000 1.000 1.000" << Field(channel.width + channel.dwdh * h, 7)
          << Field(channel.Perimeter(h), 7) << '\n';
    }
  }
}

}  // namespace

// The width grows evenly with depth, so its mean counts: a width of 40 with dwdh 4 at depth 10
// gives 10 * 60 = 600.
double ChannelModel::Area(double h) const { return h * (width + dwdh * h / 2); }

// Each bank moves out by dwdh / 2 per unit of depth; the root is the length of both banks
// together, 2 when they are upright.
double ChannelModel::Perimeter(double h) const { return width + h * std::sqrt(4 + dwdh * dwdh); }

double ChannelModel::Conveyance(double h) const {
  // Manning's formula in feet. A depth of 0 is answered apart, as a channel without bottom width
  // would divide 0 by 0.
  return h == 0 ? 0 : 1.486 / n * std::pow(Area(h), 5.0 / 3) / std::pow(Perimeter(h), 2.0 / 3);
}

void Model::Write(const std::string& program) const {
  WriteControl(*this);
  WriteSchematic(*this);
  const bool tables = program == "dovrel" || program == "dovrel_dp";
  std::ofstream out = Create("cxgeom.dat");
  out << geometry_option << '\n';
  int number = 0;
  for (const ChannelModel& channel : channels) {
    (tables ? WriteTables : WriteEndPoints)(++number, channel, out);
  }
  if (tables) out << "EN\n";
}

Outcome Model::Run(const std::string& program) const {
  Write(program);
  return RunDovrel(program);
}

Model Chain(int channels, ChannelModel channel) {
  Model model;
  model.channels.clear();
  for (int number = 1; number <= channels; ++number) {
    // Beds join up and end at 0: two channels of 10000 fall from 20 to 10 and from 10 to 0. The
    // last depth is therefore also the surface level in the equation below.
    const double top = 0.001 * channel.length * (channels - number + 1);
    channel.bed = [top](double x) { return top - 0.001 * x; };
    channel.up = number == 1 ? EndModel{2} : EndModel{12, {1 - number}};
    channel.down = number == channels ? EndModel{1} : EndModel{11, {number + 1}};
    model.channels.push_back(channel);
  }
  model.equations = {{1, channel.flow}, {-channels, channel.depth(channel.length)}};
  return model;
}

Model Island() {
  Model model = Chain(3, {});
  // Doubles the middle channel, which makes the former channel 3 number 4; the connections and the
  // equations are renumbered to suit.
  model.channels.insert(model.channels.begin() + 2, model.channels[1]);
  model.channels[0].down = {12, {2, 3}};
  for (ChannelModel* branch : {&model.channels[1], &model.channels[2]}) {
    branch->up = {11, {-1}};
    branch->down = {11, {4}};
    // Half of the 1000 that enters channel 1, so the flows balance at both junctions.
    branch->flow = 500;
  }
  model.channels[1].width = 70;
  model.channels[2].width = 30;
  model.channels[3].up = {12, {-2, -3}};
  model.equations = {{1, 1000}, {-4, 5}};
  return model;
}

}  // namespace dovrel::test
