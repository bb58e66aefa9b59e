"""The scenario harness: what every scenario file of the tests shares.

A scenario file lists its cases with --list and runs one by name (see
harness.run_cases); tests/CMakeLists.txt makes each case a test. The files
import this package after putting tests/ on sys.path.
"""
from .harness import SKIP, Failure, Skip, case_table, check, johab, run_cases, tree_state, typed
from .kevo import (BANNER, CANNOT_READ, HEADER_21, HEADER_22, HELP, LEAVE, MEMORY, NO_CONFIG_MADE,
                   NO_MAKER, QUIT, SIGN_OFF, START, UNKNOWN_ADAPTER, Result, Scenario, config_file, expand_tabs,
                   error_beep_sounded, record)
from .pictures import expect_golden, picture, png_pixels, same_screen
