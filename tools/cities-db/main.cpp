// make-cities-db: turns SQL text into a cities database file.
//   make-cities-db <input.sql> <output.db> [--without-countries]

#include "CitiesDbGenerator.h"

#include "platform/StandardDescriptors.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    // Before anything is opened, so the database written takes no closed standard descriptor's number.
    platform::OpenClosedStandardDescriptors();
    const bool withoutCountries = argc == 4 && std::string(argv[3]) == "--without-countries";
    if (argc != 3 && !withoutCountries) {
        std::cerr << "usage: make-cities-db <input.sql> <output.db> [--without-countries]\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << "make-cities-db: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string sql(std::istreambuf_iterator<char>(input), {});
    try {
        citiesdb::Generate(sql, argv[2], withoutCountries ? citiesdb::Countries::Drop : citiesdb::Countries::Keep);
    } catch (const std::exception& failure) {
        std::cerr << "make-cities-db: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
