#pragma once

namespace engine {

// A coroutine started on a component (placeholder until routines land).
class Routine {};

}  // namespace engine
