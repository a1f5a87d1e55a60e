// The screen the tour shows at the moment a section of its window script
// begins, taken from a virtual run of the program: the visible page's four
// planes and the palette then in force.  wincomp draws a section's windows over
// it, so that an author sees them where the viewer will.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace host {

struct TourScreen {
  platform::MachineTime time = 0;              // when the section began
  std::array<std::vector<uint8_t>, 4> planes;  // the visible page, 80 bytes a row, 350 rows
  std::array<uint8_t, 16> palette{};           // the palette registers

  // Puts the screen on page 0 of the machine and sets the palette.
  void restore() const;
};

// Runs `program` (the tour) in virtual time with the window script `script`
// (the bytes of a script file) in a scratch DOS directory, in the edition
// `language`, and takes the screen as section `section` begins; nothing when
// the run never gets there.
std::optional<TourScreen> tourScreenAtSection(const std::string& script, const std::string& language, int section,
                                              const std::function<void()>& program);

}  // namespace host
