#pragma once
// A small XML reader for answers that arrive from the network. It knows
// elements, attributes, namespaces, text, CDATA sections, comments and
// processing instructions, and nothing else: a document type declaration is
// refused outright, so there are no entities to expand or fetch, and only
// the five predefined entities and character references are read. Size,
// depth and element count are bounded.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zxml {

struct XmlElement {
    std::string strNamespace;                                       // namespace name (URI), empty when none
    std::string strLocal;                                           // local name
    std::string strText;                                            // the character data directly inside it
    std::vector<std::pair<std::string, std::string>> arrAttributes; // qualified name, value
    std::vector<std::pair<std::string, std::string>> arrNamespaces; // prefix ("" default), URI declared here
    std::vector<std::unique_ptr<XmlElement>> arrChildren;
    const XmlElement* pParent = nullptr;

    // The first child with this namespace and local name, or null.
    const XmlElement* Child(std::string_view strNs, std::string_view strLocalName) const;
    // The namespace a prefix stands for here ("" for the default namespace);
    // nothing when the prefix is not declared in scope.
    std::optional<std::string> LookupNamespace(std::string_view strPrefix) const;
};

struct XmlLimits {
    size_t nMaxBytes = 65536;
    int nMaxDepth = 32;
    size_t nMaxElements = 4096;
};

// The document's root element, or nothing when the text is not well-formed,
// holds a document type declaration, an unknown entity, or exceeds a limit.
std::unique_ptr<XmlElement> ParseXml(std::string_view strText, const XmlLimits& limits = {});

} // namespace zxml
