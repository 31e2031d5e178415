// A small program on the run-time alone, ended in the way its argument
// names ("load" takes a picture's path as a second argument), so the tests
// can check whole reports and exit statuses.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "probe_machine.h"

#include "runtime/checked_int.h"
#include "runtime/dyn_array.h"
#include "runtime/exceptions.h"
#include "runtime/guards.h"
#include "runtime/program.h"
#include "runtime/run_error.h"
#include "runtime/text_file.h"

using namespace rt;

namespace {

const char* mode = "";
const char* picture = "";  // for "load"
volatile int depth_sink = 0;

void Load(const char* name) {
  TextFile file;
  Assign(file, name);
  Reset(file);
  IOCheck();
  Close(file);
  IOCheck();
}

void Loader(const char* name) { Load(name); }
void OuterLoader(const char* name) { Loader(name); }
void Nest(int depth) {
  if (depth == 0)
    Load("no such picture.txt");
  else
    Nest(depth - 1);
  depth_sink = depth_sink + 1;  // keeps this call from being a tail call
}

volatile uintptr_t unmapped_address = 16;

// Raised as a guard raises: at the statement that called it.
[[gnu::noinline]] void RaiseError7() { RunError(7, __builtin_return_address(0)); }

[[gnu::noinline]] void Settle() { depth_sink = depth_sink + 1; }

// Faults once its frame is surely set up (after a call), so its caller is
// listed in every build.
[[gnu::noinline]] void Fault() {
  Settle();
  *reinterpret_cast<volatile int*>(unmapped_address) = 1;
  Settle();
}

// A fault inside the C library, and a request the heap cannot meet inside
// operator new: each report names the routine that called in. The library
// routine is called through a pointer, so no compiler replaces the call
// with instructions of its own; the request is one byte more than the
// largest object there can be, on 32 and 64 bits.
size_t (*volatile string_length)(const char*) = std::strlen;
volatile size_t impossible_size = size_t{PTRDIFF_MAX} + 1;
[[gnu::noinline]] size_t LibraryFault() {
  size_t length = string_length(reinterpret_cast<const char*>(unmapped_address));
  Settle();
  return length;
}
[[gnu::noinline]] void AllocateTooMuch() {
  char* block = new char[impossible_size];
  depth_sink = block[0];
  delete[] block;
}

// A fault in a routine whose frame pointer points 64 MiB below the stack,
// at memory nobody mapped: the walk must not follow it.
[[gnu::noinline]] void FaultWithBrokenFrame() {
  Settle();
  BreakFramePointerAndStore(unmapped_address);
}

// A breakpoint trap, and an instruction only the kernel may run.
[[gnu::noinline]] void Trap() {
  Settle();
  BreakpointTrap();
  Settle();
}
[[gnu::noinline]] void Privileged() {
  Settle();
  PrivilegedInstruction();
  Settle();
}

// Divides once its frame is set up, by a divisor the compiler cannot see.
volatile int divisor = 0;
[[gnu::noinline]] void Divide() {
  Settle();
  depth_sink = depth_sink / divisor;
  Settle();
}

// Runs until the stack is gone; the flag only hides that from the compiler.
[[gnu::noinline]] int Recurse(int n) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(n);
  if (depth_sink < 0) return pad[0];
  return Recurse(n + 1) + pad[0];
}

// Many guards in one routine, each on a line of its own marked "guard N",
// shaped like the game's rules (stores into the fields of a record): each
// must report its own statement, however alike their failure calls are.
struct TMover {
  Int16 X, Y;
  Byte Colour;
  Int32 Score;
  DynArray<Int16> Trail;
};
TMover mover;
volatile int32_t step = 40000;
[[gnu::noinline]] void Guards(int which) {
  mover.Trail.SetLength(2);
  mover.Score = 2;
  switch (which) {
    case 0: mover.X = mover.X + step; break;                     // guard 0
    case 1: mover.Y = mover.Y + step; break;                     // guard 1
    case 2: mover.X = mover.X - step; break;                     // guard 2
    case 3: mover.Y = mover.Y - step; break;                     // guard 3
    case 4: mover.Colour = mover.Colour + step; break;           // guard 4
    case 5: mover.Colour = mover.Colour - step; break;           // guard 5
    case 6: mover.Score = mover.Score * step * step; break;      // guard 6
    case 7: mover.Trail[step] = 1; break;                        // guard 7
    case 8: mover.Trail[mover.X + step] = 2; break;              // guard 8
    case 9: mover.Trail.SetLength(-step); break;                 // guard 9
    case 10: mover.Score = mover.Score / Int32(divisor); break;  // guard 10
  }
}

// The ways to end, by the name the tests give.
enum class Ending {
  None,
  Ok,
  Halt,
  Missing1,
  Missing2,
  Missing3,
  Folder,
  Directory,
  Deep,
  Main,
  Overflow,
  Index,
  Error7,
  Load,
  Fault,
  Trap,
  Broken,
  Library,
  New,
  Privileged,
  Pending,
  Divide,
  Stack,
  Heap,
  Guard,
};
constexpr struct {
  const char* Name;
  Ending Way;
} Endings[] = {
    {"ok", Ending::Ok},
    {"halt", Ending::Halt},
    {"missing1", Ending::Missing1},
    {"missing2", Ending::Missing2},
    {"missing3", Ending::Missing3},
    {"folder", Ending::Folder},
    {"directory", Ending::Directory},
    {"deep", Ending::Deep},
    {"main", Ending::Main},
    {"overflow", Ending::Overflow},
    {"index", Ending::Index},
    {"error7", Ending::Error7},
    {"load", Ending::Load},
    {"fault", Ending::Fault},
    {"trap", Ending::Trap},
    {"broken", Ending::Broken},
    {"library", Ending::Library},
    {"new", Ending::New},
    {"privileged", Ending::Privileged},
    {"pending", Ending::Pending},
    {"divide", Ending::Divide},
    {"stack", Ending::Stack},
    {"heap", Ending::Heap},
};

Ending EndingOf(const char* name) {
  if (std::strncmp(name, "guard", 5) == 0) return Ending::Guard;  // "guard0".."guard9"
  for (const auto& ending : Endings)
    if (std::strcmp(name, ending.Name) == 0) return ending.Way;
  return Ending::None;
}

// Each ending that raises in the main program itself is written out here,
// so the report lists no caller for it.
void MainProgram() {
  switch (EndingOf(mode)) {
    case Ending::None:
    case Ending::Ok: return;
    case Ending::Guard: Guards(std::atoi(mode + 5)); break;
    case Ending::Halt: Halt(0);
    case Ending::Missing1: Load("no such picture.txt"); break;
    case Ending::Missing2: Loader("no such picture.txt"); break;
    case Ending::Missing3: OuterLoader("no such picture.txt"); break;
    case Ending::Folder: Load("no such folder/picture.txt"); break;
    case Ending::Directory: Load("."); break;
    case Ending::Deep: Nest(20); break;
    case Ending::Main: {
      Int16 x = 32767;
      x = x + depth_sink + 1;
      break;
    }
    case Ending::Overflow: {
      Int32 big = 2147483647;
      big = big + (depth_sink + 1);
      break;
    }
    case Ending::Index: {
      DynArray<Int16> items;
      items.SetLength(3);
      items[3 + depth_sink] = 1;
      break;
    }
    case Ending::Error7: RaiseError7(); break;
    case Ending::Load: Load(picture); break;
    case Ending::Fault: Fault(); break;
    case Ending::Trap: Trap(); break;
    case Ending::Broken: FaultWithBrokenFrame(); break;
    case Ending::Library: depth_sink = static_cast<int>(LibraryFault()); break;
    case Ending::New: AllocateTooMuch(); break;
    case Ending::Privileged: Privileged(); break;
    case Ending::Pending: {
      // A failed open whose result nobody checked, then another failure.
      TextFile file;
      Assign(file, "no such picture.txt");
      Reset(file);
      Int16 x = 32767;
      x = x + depth_sink + 1;
      break;
    }
    case Ending::Divide: Divide(); break;
    case Ending::Stack: depth_sink = Recurse(0); break;
    case Ending::Heap: {
      // One record more at a time, as the pictures grow, until the heap is gone.
      struct Block {
        char Bytes[1 << 16];
      };
      DynArray<Block> blocks;
      for (;;) blocks.SetLength(blocks.Length() * 2 + 1);
    }
  }
}

void StartNothing() {}

// The console's part before a report, faulting as corrupt memory would make it.
void FaultBeforeReport() { Fault(); }
void SafeRestore() {
  static constexpr char Restored[] = "restored\n";
  ssize_t ignored = write(STDERR_FILENO, Restored, sizeof Restored - 1);
  (void)ignored;
}
void StartFaultingConsole() { SetBeforeReport(FaultBeforeReport, SafeRestore); }

void FallbackMain() { Load("no such picture.txt"); }

// An error number whose low byte is 0.
[[gnu::noinline]] void RaiseError256() { RunError(256, __builtin_return_address(0)); }
void Fallback256Main() { RaiseError256(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  if (argc > 2) picture = argv[2];
  // No exception layer: the error takes the fallback path.
  if (std::strcmp(mode, "fallback") == 0) RunProgram({}, FallbackMain);
  if (std::strcmp(mode, "fallback256") == 0) RunProgram({}, Fallback256Main);
  // A fault, and another in the console's part before its report.
  if (std::strcmp(mode, "nested") == 0) {
    mode = "fault";
    RunProgram({{"Console", StartFaultingConsole, nullptr}, ExceptionUnit}, MainProgram);
  }
  RunProgram({ExceptionUnit, {"Probe", StartNothing, nullptr}}, MainProgram);
}
