// The steps of the saves (a data file, the alert archive), each on its own:
// a step that fails with an exception (std::bad_alloc included) is logged
// and the caller goes on, so a save never ends the service or the thread
// that asked for it. A step that failed stays failing until it succeeds:
// its caller runs it again at every save, and the stop asks what is still
// failing after the last one.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CSaveSteps {
public:
    // Runs the step strName (what it saves, for the log). The first failure
    // of a streak is logged with its reason, and the success that ends the
    // streak in one line, so a lasting failure does not fill the log at
    // every save. Returns false when it failed.
    bool Run(const std::string& strName, const std::function<void()>& fnStep);

    // The steps whose last run failed, each with the reason of its last
    // failure, by name.
    std::vector<std::pair<std::string, std::string>> Failing() const;
    bool IsFailing(const std::string& strName) const;

private:
    mutable std::mutex m_cs;
    std::map<std::string, std::string> m_mapFailing; // step -> the reason of its last failure
};
