// Joining and comparing URLs: MakeAbsolute, GetRelationship, MakeRelative.

#include "tarnwell/URL.h"

#include <stdexcept>

namespace tarnwell {

using Bstrlib::BString;

namespace {

// Pops one root directory from each URL while both give the same non-empty one; leaves in firstDirectory
// and secondDirectory the first pair that differs (empty where a chain ended).
void PopCommonDirectories(URL& first, URL& second, BString& firstDirectory, BString& secondDirectory) {
    first.EnsureParsed();
    second.EnsureParsed();
    do {
        firstDirectory = first.PopRootDirectory();
        secondDirectory = second.PopRootDirectory();
    } while (firstDirectory.length() != 0 && secondDirectory.length() != 0 && firstDirectory == secondDirectory);
}

// The relationship of second to first once their common directories are popped.
URLRelationships Classify(URL& first, URL& second, const BString& firstDirectory,
                          const BString& secondDirectory) {
    const bool firstEnded = firstDirectory.length() == 0;
    const bool secondEnded = secondDirectory.length() == 0;
    if (firstEnded && secondEnded) {
        if (first.GetType() != second.GetType()) {
            return first.GetType() != URLType_Empty ? URLRelationships_Ancestor : URLRelationships_Descendant;
        }
        BString firstName;
        BString secondName;
        const bool firstHasName = first.GetFileName(firstName);
        const bool secondHasName = second.GetFileName(secondName);
        if (!firstHasName && !secondHasName) return URLRelationships_SameLocation;
        return firstName == secondName ? URLRelationships_SameLocation : URLRelationships_Peer;
    }
    if (firstEnded) return URLRelationships_Descendant;
    if (secondEnded) return URLRelationships_Ancestor;
    // The chains part here: peers when these differing directories were the last ones on both sides.
    const bool firstHasMore = first.PopRootDirectory().length() != 0;
    const bool secondHasMore = second.PopRootDirectory().length() != 0;
    return firstHasMore || secondHasMore ? URLRelationships_RedheadedStepChild : URLRelationships_Peer;
}

}  // namespace

URL URL::MakeAbsolute(URL absolute, URL relative) {
    if (relative.GetType() != URLType_Relative) {
        throw std::runtime_error("URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.");
    }
    if (absolute.GetType() == URLType_Relative) {
        throw std::runtime_error("URL::MakeAbsolute was passed a relative URL as the 'absolute' parameter.");
    }
    URL result = absolute;
    result.RemoveLastPathElement();
    result.AppendToPath(relative.ToString(URLParts_Parameters));
    result.GetParametersForSWIG().AppendParameters(relative.GetParametersForSWIG());
    return result;
}

URLRelationships URL::GetRelationship(URL first, URL second) {
    BString firstDirectory;
    BString secondDirectory;
    PopCommonDirectories(first, second, firstDirectory, secondDirectory);
    return Classify(first, second, firstDirectory, secondDirectory);
}

URL URL::MakeRelative(URL first, URL second) {
    BString firstDirectory;
    BString secondDirectory;
    PopCommonDirectories(first, second, firstDirectory, secondDirectory);
    const URLRelationships relationship = Classify(first, second, firstDirectory, secondDirectory);
    if (relationship == URLRelationships_Ancestor || relationship == URLRelationships_Descendant) {
        // The deeper URL's remaining path, with the first directory that differed put back in front.
        const bool firstIsDeeper = relationship == URLRelationships_Ancestor;
        URL result = firstIsDeeper ? first : second;
        result.PushRootDirectory(firstIsDeeper ? firstDirectory : secondDirectory);
        if (result.GetText().length() != 0) {
            result.SetType(URLType_Relative);
            return result;
        }
    }
    throw std::runtime_error("URL::MakeRelative was passed two urls that could not be made relative");
}

}  // namespace tarnwell
