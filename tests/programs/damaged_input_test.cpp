// Sound models, damaged at random. Whatever is done to its input, a run must end with status 0 and
// finite results or with status 1 and a message, and must leave that input as it was.
//
// DOVREL_DAMAGED_CASES sets how many cases run. A failure names its case, and each case depends
// only on its number.

#include <csignal>
#include <map>
#include <random>
#include <regex>

#include "support/examples.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

namespace fs = std::filesystem;

// Cases are dealt out in turn: shard 3 runs 3, 11, 19 and so on, which lets the shards run side by
// side without changing what a case does.
constexpr int kShards = 8;
constexpr int kUsualCases = 400;
constexpr int kStepsLine = 8;
constexpr int kMostSteps = 12;

using Lines = std::vector<std::string>;

// A final newline yields no empty last line, and an empty text yields no lines at all.
Lines Split(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The map keeps the names sorted, so picking a file by its position gives the same one each time.
struct Inputs {
  std::string program;
  std::map<std::string, std::string> files;
};

/// The input files in the working directory, with the run cut short.
Inputs Collect(const std::string& program) {
  Inputs inputs{program, {}};
  for (const char* name :
       {"control.dat", "schemat.dat", "cxgeom.dat", "netbnd.dat", "tables30.dat", "strmcnst.dat",
        "density.dat", "initcond.dat", "perturb.dat", "master.fil"}) {
    if (fs::exists(name)) inputs.files[name] = ReadFile(name);
  }
  Lines control = Split(inputs.files["control.dat"]);
  control[kStepsLine] = std::to_string(kMostSteps);
  // Stores the shortened text and writes it out, so the check run below uses the same input as the
  // cases.
  WriteFile("control.dat", inputs.files["control.dat"] = Join(control));
  // A model must pass undamaged, or a later failure would say nothing about the damage.
  const Outcome undamaged = RunDovrel(program);
  EXPECT_EQ(undamaged.status, 0) << undamaged.screen;
  return inputs;
}

/// The examples, and models that use what they leave out.
std::vector<Inputs> SoundModels() {
  std::vector<Inputs> models;
  for (const fs::path& example : Examples()) {
    const Scratch scratch;
    CopyFilesOf(example);
    std::smatch program;
    // The match points into this string, so it needs a name and must outlive the use of program.
    const std::string commands = ReadmeCommands();
    std::regex_search(commands, program, std::regex("dovrel[a-z_]*"));
    models.push_back(Collect(program.str()));
  }
  const ChannelModel small{.length = 3000, .dwdh = 2, .table_depths = {0, 2, 6, 20}};
  for (int variant = 0; variant < 6; ++variant) {
    const Scratch scratch;
    const std::string program = variant % 2 == 0 ? "dovrel" : "dovrel_trap";
    Model model = Chain(2, small);
    EXPECT_TRUE(EndedNormally(model.Run(program)));  // leaves a master file and a restart file
    // The restart file of the first run becomes the starting state for channels with index 5.
    fs::rename("netrstrt.dat", "initcond.dat");
    // From here on each variant mixes options by its number; variant 4, for one, takes 2 terms,
    // sinuosity 1 and print level 9.
    model.terms = variant % 3 == 1 ? 2 : 1;
    model.sinuosity = variant / 3;
    model.print_level = std::array{0, 1, 2, 3, 9, 0}[variant];
    model.geometry_option = std::array{-4, 1, 5, 0, 2, 0}[variant];
    model.elimination_interval = variant;
    model.space_every = 3;
    model.channels[0].index = std::array{3, 5, 0, 7, 8, 5}[variant];
    model.channels[1].index = 5;
    model.channels[0].down = {31, {2}};
    model.channels[1].down = {std::array{251, 351, 151}[variant % 3]};
    WriteFile("tables30.dat", "tables30.dat\nTAB\n        31  2  2\n0.\n0 30\n0 4000\n0 30 1 31\n");
    WriteFile("strmcnst.dat",
              "begin\n251\n-1\n2\n0\nend\nbegin\n351\n0.16\n0."
              "5\n0\nend\nbegin\n151\n4\n500\n20\n1\n1\n2\n"
              "4.5\n3\n40\n1\n4\n5\n1\n3\n50\n9\n0\nend\n");
    model.Write(program);
    models.push_back(Collect(program));
  }
  return models;
}

// Damages text by a sequence of draws that the seed fixes. Each draw moves the sequence on, so
// adding or reordering draws changes what a case number stands for.
class Vandal {
 public:
  explicit Vandal(int seed) : random_(seed) {}

  // The limit must be above 0. A plain remainder gives the same value with each standard library,
  // which std::uniform_int_distribution does not promise.
  std::size_t Below(std::size_t limit) { return random_() % limit; }

  void Damage(std::string& text) {
    Lines lines = Split(text);
    if (lines.empty()) return;
    const auto line = lines.begin() + static_cast<long>(Below(lines.size()));
    // Draws 4 to 9 reach the default, so about six blows in ten go for a number.
    switch (Below(10)) {
      case 0:
        lines.erase(line);
        break;
      case 1:
        lines.insert(line, std::string(*line));
        break;
      case 2:
        line->resize(Below(line->size() + 1));
        break;
      case 3:
        // Cuts the whole text at any byte and returns at once, because joining the lines would
        // bring the lost part back.
        text.resize(Below(text.size()));
        return;
      default:
        ReplaceNumber(*line);
    }
    text = Join(lines);
  }

 private:
  /// Keeps the columns of the other numbers where the new one fits.
  void ReplaceNumber(std::string& line) {
    const Lines strays{"0",
                       "-1",
                       "1",
                       "2",
                       "-0.5",
                       "7",
                       "999",
                       "-9999",
                       "1e9",
                       "1e30",
                       "-3e38",
                       "1e-30",
                       "1e-44",
                       "1e999",
                       "nan",
                       "text",
                       ",,",
                       "2147483647",
                       "-2147483648",
                       "99999999999",
                       std::string(900, '7'),
                       "0." + std::string(898, '1')};
    // Numbers behind a slash are left alone. The matches point into this copy, and as it is the
    // front of the line, their positions hold there too.
    const std::string data = line.substr(0, line.find('/'));
    const std::regex number("-?[0-9][0-9.]*");
    const std::vector<std::smatch> found(std::sregex_iterator(data.begin(), data.end(), number),
                                         {});
    if (found.empty()) return;
    const std::smatch& victim = found[Below(found.size())];
    std::string stray = strays[Below(strays.size())];
    // In place of "10000." a stray 7 becomes five blanks and a 7; a longer stray pushes the rest
    // of the line to the right.
    if (std::ssize(stray) < victim.length()) stray.insert(0, victim.length() - stray.size(), ' ');
    line.replace(victim.position(), victim.length(), stray);
  }

  std::mt19937 random_;
};

/// A damaged count of steps or iterations can ask for a long run, and that is no fault.
bool AsksForALongRun() {
  const std::string print = ReadFile("netprint.dat");
  // The label is looked for first, as damage can end a run before it is printed.
  return std::ranges::any_of(
      std::array{"Maximum time steps =", "iterations per time step ="}, [&](const char* label) {
        return CountOf(print, label) > 0 && NumbersAfter(print, label).at(0) > 900;
      });
}

void ExpectASoundEnd(const Inputs& inputs, const Outcome& run) {
  // The maximum keeps the start from falling below 0 when the screen holds fewer than 3000
  // characters.
  const std::string tail = run.screen.substr(std::max<long>(std::ssize(run.screen) - 3000, 0));
  EXPECT_THAT(tail, Not(testing::ContainsRegex("Sanitizer|runtime error")));
  if (run.status == 0) {
    for (const char* name :
         {"nettsq.dat", "nettsz.dat", "netspcq.dat", "netspcz.dat", "netrstrt.dat"}) {
      // Stars mark a number too wide for its field.
      EXPECT_THAT(ReadFile(name), Not(testing::ContainsRegex("NaN|Inf|\\*"))) << name;
    }
  } else {
    EXPECT_EQ(run.status, 1) << "signal " << run.signal << '\n' << tail;
    EXPECT_THAT(tail, testing::ContainsRegex("rror|ERROR|Abnormal|ailed|stopped|End of file|not "
                                             "initialized|are <0"));
  }
  for (const auto& [name, text] : inputs.files) {
    // A run may rewrite these two, so they need only exist.
    const bool is_rewritten = name == "perturb.dat" || name == "master.fil";
    EXPECT_TRUE(is_rewritten ? fs::exists(name) : ReadFile(name) == text) << name << " was harmed";
  }
}

class DamagedInput : public testing::TestWithParam<int> {};

TEST_P(DamagedInput, EndsSoundly) {
  const char* const asked = std::getenv("DOVREL_DAMAGED_CASES");
  const int cases = asked != nullptr ? std::stoi(asked) : kUsualCases;
  const std::vector<Inputs> models = SoundModels();
  std::map<std::string, int> endings;
  for (int number = GetParam(); number < cases; number += kShards) {
    Vandal vandal(number);
    // A copy, so that damage does not build up from case to case. The names bound below refer into
    // it, so the damaged text is also what the files are compared with after the run.
    Inputs inputs = models[vandal.Below(models.size())];
    auto& [name, text] =
        *std::next(inputs.files.begin(), static_cast<long>(vandal.Below(inputs.files.size())));
    for (auto blows = 1 + vandal.Below(2); blows > 0; --blows) vandal.Damage(text);
    if (vandal.Below(2) == 0) inputs.program += "_dp";
    SCOPED_TRACE(testing::Message()
                 << "case " << number << ", " << inputs.program << ", " << name << ":\n"
                 << text);

    const Scratch scratch;
    for (const auto& [each_name, each_text] : inputs.files) WriteFile(each_name, each_text);
    const Outcome run = RunDovrel(inputs.program, {.cpu_seconds = 5});
    // It takes both the processor-time limit and a large count to excuse a run; one that hangs on
    // modest counts is checked like the others.
    const bool is_long = run.signal == SIGXCPU && AsksForALongRun();
    if (!is_long) ExpectASoundEnd(inputs, run);
    ++endings[is_long ? "long" : "status " + std::to_string(run.status)];
  }
  for (const auto& [ending, count] : endings) std::cout << ending << ": " << count << '\n';
}

// Range leaves out its upper end, so the shards are 0 to 7.
INSTANTIATE_TEST_SUITE_P(, DamagedInput, testing::Range(0, kShards));

}  // namespace
}  // namespace dovrel::test
