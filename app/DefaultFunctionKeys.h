#pragma once

class DProject;

// The default function keys of the project's terminal: every key of the
// terminal's range that the project does not define gets the terminal's
// default definition, when that defines something; empty keys go.
void CreateDefaultFunctionKeys(DProject& project);
