// How far a long job running on another thread has come, and the request to
// stop it. The job reports its stage and fraction; the window that waits
// reads them at its own pace and may cancel. Lock-free: the stage is one of
// the job's own constant texts.
#pragma once

#include <atomic>
#include <stdexcept>

namespace tovrane {

// Thrown out of a job at its next report once it has been cancelled.
class EJobCancelled : public std::runtime_error {
 public:
  EJobCancelled() : std::runtime_error("cancelled") {}
};

class TJobProgress {
 public:
  // The stage the job is in and how far it has come in it (0 to 1; below 0
  // when it cannot tell). Throws EJobCancelled once the job is cancelled.
  void Report(const char* stage, double fraction) {
    FStage.store(stage, std::memory_order_relaxed);
    FFraction.store(fraction, std::memory_order_relaxed);
    if (Cancelled()) throw EJobCancelled();
  }

  void Cancel() noexcept { FCancelled.store(true); }
  bool Cancelled() const noexcept { return FCancelled.load(); }
  const char* Stage() const noexcept { return FStage.load(std::memory_order_relaxed); }
  double Fraction() const noexcept { return FFraction.load(std::memory_order_relaxed); }

 private:
  std::atomic<const char*> FStage{""};
  std::atomic<double> FFraction{-1.0};
  std::atomic<bool> FCancelled{false};
};

// Reports on a job that may have no one watching it.
inline void ReportProgress(TJobProgress* progress, const char* stage, double fraction) {
  if (progress != nullptr) progress->Report(stage, fraction);
}

}  // namespace tovrane
