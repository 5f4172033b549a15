#pragma once
// The window's questions and file dialogs answered by a script: what was asked is kept, and each
// question gets the answer set beforehand.

#include <string>
#include <vector>

#include "ui/whole_unit_prompts.h"

namespace liftdesk::test {

class ScriptedPrompts : public WholeUnitPrompts {
public:
    bool confirm(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    bool confirmClose(const std::string& text) override {
        closeQuestions.push_back(text);
        return closeAnswer;
    }
    bool confirmWrite(const std::string& text, const std::string& details) override {
        writeQuestions.push_back(text);
        writeDetails.push_back(details);
        return confirmWrites;
    }
    std::string fileToSave(const std::string&, const std::string&) override { return file; }
    std::string fileToRead(const std::string&, const std::string&) override { return file; }
    void showDifferences(const std::string&, const std::string&, const std::vector<std::string>&,
                         const std::vector<DifferenceRow>& rows) override {
        differences = rows;
    }

    bool answer = true;  // to every confirm()
    std::vector<std::string> closeQuestions;
    bool closeAnswer = false;  // to confirmClose()
    std::vector<std::string> questions;
    std::vector<std::string> writeQuestions;
    std::vector<std::string> writeDetails;
    bool confirmWrites = true;
    std::string file;  // what both file dialogs give
    std::vector<DifferenceRow> differences;
};

}  // namespace liftdesk::test
