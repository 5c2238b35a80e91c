// Prints the getters a report's AlgoMethod may name, for the document test
// that holds the model pages' getters to them (tests/model_getter_pages_test.py):
//
//   algo_getters_dump
//
// One line per name, tab-separated: the name, then the forms that answer it,
// comma-separated: "whole" (a number, the result read whole), "at" (a number
// by index), "row" (a number per loan row), "int", "boolrow", "adjust" (the
// value a number operator adjusts), "text" (a text read whole), "textat" (a
// text by index).

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "results/result_functor_algo_method.h"

int main() {
    const std::pair<AlgoGetter, const char*> forms[] = {
        {AlgoGetter::Whole, "whole"},     {AlgoGetter::At, "at"},     {AlgoGetter::Row, "row"},
        {AlgoGetter::Int, "int"},         {AlgoGetter::BoolRow, "boolrow"}, {AlgoGetter::Adjust, "adjust"},
        {AlgoGetter::Text, "text"},       {AlgoGetter::TextAt, "textat"},
    };
    std::map<std::string, std::vector<std::string>> answered;
    for (const auto& [getter, word] : forms)
        for (const std::string& name : ResultFunctorAlgoMethod::Names(getter)) answered[name].push_back(word);
    for (const auto& [name, words] : answered) {
        std::cout << name << '\t';
        for (std::size_t i = 0; i < words.size(); ++i) std::cout << (i ? "," : "") << words[i];
        std::cout << '\n';
    }
    return 0;
}
