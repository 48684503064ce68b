// Nothing the host calls lets an exception out: a model's operation that
// fails with one (the host's value objects throw std::bad_alloc when the
// host allocator is short) answers its failure result instead.
#pragma once

namespace brindle {

// The result of an operation that failed with an exception.
inline constexpr int kFailedStep = -1;

// step() or, when it throws, failure.
template <class R, class Step>
R Guarded(Step&& step, R failure = R(kFailedStep)) noexcept {
  try {
    return step();
  } catch (...) {
    return failure;
  }
}

// step(), which answers nothing; when it throws, a message through the host
// names the container whose operation failed.
void ReportFailedStep(const char* operation, const char* container) noexcept;
template <class Step>
void Guarded(Step&& step, const char* operation, const char* container) noexcept {
  try {
    step();
  } catch (...) {
    ReportFailedStep(operation, container);
  }
}

}  // namespace brindle
