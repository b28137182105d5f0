// A process runner that records what it was asked to start and answers
// from a script, for the dialog and clipboard backends' tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/process_runner.hpp"

namespace kalvo::test {

class FakeProcessRunner : public ProcessRunner {
public:
    std::vector<ProcessRequest> requests;  // argv and input copied out below
    std::vector<std::string> inputs;
    std::deque<ProcessResult> answers;     // one per run, in order

    ProcessResult run(const ProcessRequest& request) override {
        requests.push_back(request);
        inputs.emplace_back(request.input);
        requests.back().input = {};
        if (answers.empty()) return not_found();
        ProcessResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    static ProcessResult exited(int status, std::string output = {}, std::string errors = {}) {
        ProcessResult r;
        r.start = ProcessResult::Start::Started;
        r.exited = true;
        r.exit_status = status;
        r.output = std::move(output);
        r.errors = std::move(errors);
        return r;
    }
    static ProcessResult not_found() {
        ProcessResult r;
        r.start = ProcessResult::Start::NotFound;
        r.start_error = "No such file or directory";
        return r;
    }
    static ProcessResult killed() {
        ProcessResult r;
        r.start = ProcessResult::Start::Started;
        r.exited = false;
        return r;
    }
};

}  // namespace kalvo::test
