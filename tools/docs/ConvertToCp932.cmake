# Converts a UTF-8 text file into code page 932 (Shift-JIS) with CR LF line ends:
#   cmake -DINPUT=in.txt -DOUTPUT=out.txt -DICONV=/usr/bin/iconv [-DNAME=value ...]
#         -P ConvertToCp932.cmake
# Every @NAME@ in the text is replaced by the value given with -DNAME=value (as
# configure_file does), so the file can carry the project's version.
# A character that code page 932 cannot hold stops the build with its line number.

cmake_minimum_required(VERSION 3.25)

foreach(var INPUT OUTPUT ICONV)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ConvertToCp932.cmake needs -D${var}=...")
    endif()
endforeach()

# Line ends become CR LF before the conversion: both bytes are the same in code page 932.
file(READ "${INPUT}" original)
string(CONFIGURE "${original}" original @ONLY)
string(REPLACE "\r\n" "\n" text "${original}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(name "${OUTPUT}" NAME)
set(crlf "${OUTPUT}.crlf.tmp")
set(converted "${OUTPUT}.tmp")
file(WRITE "${crlf}" "${text}")

execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932 "${crlf}"
    OUTPUT_FILE "${converted}"
    ERROR_VARIABLE iconv_error
    RESULT_VARIABLE iconv_result)
file(REMOVE "${crlf}")

if(NOT iconv_result EQUAL 0)
    file(REMOVE "${converted}")
    # Find the first line that does not convert, to name it in the message.
    string(REPLACE "\r\n" "\n" rest "${original}")
    set(line_number 0)
    set(culprit "")
    while(NOT "${rest}" STREQUAL "" AND "${culprit}" STREQUAL "")
        math(EXPR line_number "${line_number} + 1")
        string(FIND "${rest}" "\n" end)
        if(end EQUAL -1)
            set(line "${rest}")
            set(rest "")
        else()
            string(SUBSTRING "${rest}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${rest}" ${end} -1 rest)
        endif()
        set(probe "${OUTPUT}.line.tmp")
        file(WRITE "${probe}" "${line}")
        execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932 "${probe}"
            OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE line_result)
        file(REMOVE "${probe}")
        if(NOT line_result EQUAL 0)
            set(culprit "line ${line_number}: ${line}")
        endif()
    endwhile()
    string(STRIP "${iconv_error}" iconv_error)
    message(FATAL_ERROR
        "${INPUT} cannot be converted to code page 932 for ${name} (${iconv_error}).\n"
        "First line with a character that Shift-JIS cannot hold: ${culprit}\n"
        "Replace it by a character that Shift-JIS has (it lacks accented letters, emoji and "
        "many symbols).")
endif()

file(RENAME "${converted}" "${OUTPUT}")
