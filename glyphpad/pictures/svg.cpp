#include "pictures/svg.h"

#include "base/destination.h"

void put_xml_text(Destination& svg, const char* text) {
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        auto next = static_cast<unsigned char>(text[1]);
        if (byte == '<') {
            svg.put("&lt;");
        } else if (byte == '>') {
            svg.put("&gt;");
        } else if (byte == '&') {
            svg.put("&amp;");
        } else if (byte >= 0xC2 && byte <= 0xC3 && next >= 0x80 && next <= 0xBF && (byte == 0xC3 || next >= 0xA0)) {
            svg.put(text, 2);  // U+00A0 to U+00FF in UTF-8
            ++text;
        } else {
            svg.put(byte >= ' ' && byte < 0x7F ? static_cast<char>(byte) : '?');
        }
    }
}

void begin_picture(Destination& svg, int width, int height, const char* title, const char* more_title) {
    svg.put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    svg.put_number(width);
    svg.put("\" height=\"");
    svg.put_number(height);
    svg.put("\">\n<title>");
    put_xml_text(svg, title);
    if (more_title != nullptr) {
        svg.put('/');
        put_xml_text(svg, more_title);
    }
    svg.put(
        "</title>\n<style>.cell{fill:none;stroke:#d0d0d0;stroke-width:.1}.box{fill:#dce8f5}.ink{fill:#000}"
        "text{font:2.5px sans-serif;fill:#555}</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
}

void InkPath::add(Destination& svg, int column, int row, int run) {
    svg.put(any ? "M" : "<path class=\"ink\" d=\"M");
    any = true;
    svg.put_number(column);
    svg.put(' ');
    svg.put_number(row);
    svg.put('h');
    svg.put_number(run);
    svg.put("v1h-");
    svg.put_number(run);
    svg.put('z');
}

void InkPath::end(Destination& svg) {
    if (any) svg.put("\"/>");
}
